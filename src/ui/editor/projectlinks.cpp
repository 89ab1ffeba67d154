#include "projectlinks.h"

#include "ui/common/projectnames.h"
#include "ui/editor/codeeditor.h"
#include "ui/editor/dwelltips.h"
#include "ui/highlight/gmllexer.h"
#include "ui/highlight/theme.h"
#include "ui/scintilla/view.h"

#include <QMouseEvent>

namespace tessavo::ui {

ProjectLinks::ProjectLinks(CodeEditor *editor, const ProjectNames *names)
    : QObject(editor), editor_(editor), names_(names)
{
    setObjectName(QStringLiteral("project_links"));
    // After the built-ins' word: a script of a built-in's name says both.
    editor_->dwell_tips()->add_source(20, [this](long position) { return text_at(position); });
    editor_->viewport()->installEventFilter(this);
}

ProjectLinks *ProjectLinks::of(const CodeEditor *editor)
{
    return editor ? editor->findChild<ProjectLinks *>(QStringLiteral("project_links"),
                                                      Qt::FindDirectChildrenOnly)
                  : nullptr;
}

std::string ProjectLinks::name_at(long position) const
{
    const scintilla::View sci(*editor_);
    const long start = sci.word_start(position, true);
    const long end = sci.word_end(position, true);
    if (end <= start || end - start > 256)
        return {};
    const int line = int(sci.line_of(start));
    editor_->gml_lexer()->refresh_stale(line, line + 1);
    if (sci.end_styled() < end)
        sci.colourise(sci.end_styled(), end);
    switch (theme::ink_of(sci.style_at(start))) {
    case gml::INK_GML_COMMENT:
    case gml::INK_GML_LITERAL:
    case gml::INK_GML_KEYWORD:
        return {};
    default:
        break;
    }
    std::string word = sci.text_range(start, end);
    if (word.empty() || (word[0] >= '0' && word[0] <= '9'))
        return {};
    return word;
}

std::string ProjectLinks::name_at_caret() const
{
    const scintilla::View sci(*editor_);
    const long caret = sci.caret();
    std::string name = name_at(caret);
    if (name.empty() && caret > 0)
        name = name_at(caret - 1);
    return name;
}

QString ProjectLinks::text_at(long position) const
{
    if (!names_->has_names())
        return {};
    const std::string name = name_at(position);
    return name.empty() ? QString() : names_->describe(name);
}

bool ProjectLinks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && names_->has_names()) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::ControlModifier) {
            const QPoint at = mouse->position().toPoint();
            const long position =
                scintilla::View(*editor_).position_from_point_close(at.x(), at.y());
            const std::string name = position >= 0 ? name_at(position) : std::string();
            if (const project::Name *entry = name.empty() ? nullptr : names_->find(name)) {
                emit definition_requested(entry->kind, QString::fromStdString(entry->name));
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tessavo::ui
