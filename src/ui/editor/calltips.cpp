#include "calltips.h"

#include "ui/common/editoroptions.h"
#include "ui/common/projectnames.h"

#include "gml/calls.h"
#include "ui/highlight/gmllexer.h"
#include "ui/highlight/theme.h"
#include "ui/scintilla/view.h"

#include <Qsci/qsciscintilla.h>

#include <QKeyEvent>
#include <QShortcut>

#include <algorithm>
#include <vector>

namespace tessavo::ui {

namespace {

using Sci = QsciScintillaBase;

} // namespace

CallTips::CallTips(QsciScintilla *view, GmlLexer *lexer, const EditorOptions &options)
    : QObject(view), view_(view), lexer_(lexer), options_(options)
{
    apply_colours();
    connect(view_, &Sci::SCN_CHARADDED, this, [this](int ch) {
        if (ch == '(')
            update(true);
        else if (shown_at_ >= 0 && (ch == ',' || ch == ')'))
            update(false);
    });
    connect(view_, &Sci::SCN_UPDATEUI, this, [this](int updated) {
        if (shown_at_ >= 0 && (updated & (Sci::SC_UPDATE_SELECTION | Sci::SC_UPDATE_CONTENT)))
            update(false);
    });
    // A tip shown takes the other dialect's argument list at once.
    connect(&options_, &EditorOptions::dialect_changed, this, [this] {
        if (shown_at_ >= 0)
            update(false);
    });
    view_->installEventFilter(this);
    show_key_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Space), view_);
    show_key_->setObjectName(QStringLiteral("edit.call_tip"));
    show_key_->setContext(Qt::WidgetShortcut);
    connect(show_key_, &QShortcut::activated, this, &CallTips::show_at_caret);
}

// On the editor's paper, the argument being typed in the keyword ink, the rest in the text's ink
// a third of the way to the paper, so the one stands out in either scheme.
void CallTips::apply_colours()
{
    const theme::Colours &colours = theme::colours();
    const QColor ink = colours.inks[gml::INK_NORMAL];
    const QColor &paper = colours.paper;
    auto toward_paper = [](int from, int to) { return from + (to - from) / 3; };
    const QColor quiet(toward_paper(ink.red(), paper.red()),
                       toward_paper(ink.green(), paper.green()),
                       toward_paper(ink.blue(), paper.blue()));
    const scintilla::View sci(*view_);
    sci.set_call_tip_back(paper);
    sci.set_call_tip_fore(quiet);
    sci.set_call_tip_fore_highlight(colours.inks[gml::INK_GML_KEYWORD]);
}

bool CallTips::show_at_caret()
{
    update(true);
    return shown_at_ >= 0;
}

std::string CallTips::signature_lines(std::string_view name, std::span<const gml::Signature> forms)
{
    std::string text;
    for (const gml::Signature &form : forms) {
        if (!text.empty())
            text += '\n';
        text.append(name).append("(").append(form.arguments).append(")");
    }
    return text;
}

void CallTips::close()
{
    const scintilla::View sci(*view_);
    if (shown_at_ >= 0 && sci.call_tip_active())
        sci.cancel_call_tip();
    shown_at_ = -1;
    text_.clear();
    current_ = {0, 0};
}

// Escape closes the tip for good, until "(" or Ctrl+Shift+Space; Scintilla closes it on other
// keys too (Enter, Home), and there it comes back while the caret is still in the call.
bool CallTips::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && shown_at_ >= 0) {
        shown_at_ = -1;
        text_.clear();
        current_ = {0, 0};
    }
    return QObject::eventFilter(watched, event);
}

void CallTips::update(bool open)
{
    if (!open && shown_at_ < 0)
        return;
    const scintilla::View sci(*view_);
    const long caret = sci.caret();
    const long from = std::max(0L, caret - window_bytes);
    // The styles tell code from strings and comments; the caret's line may not be styled yet,
    // and lines above may have been left for when they are shown.
    const long end_styled = sci.end_styled();
    if (end_styled < caret)
        sci.colourise(end_styled, caret);
    lexer_->refresh_stale(int(sci.line_of(from)), int(sci.line_of(caret)) + 1);
    // Byte and style for each position, and two NULs.
    std::vector<char> cells(static_cast<std::size_t>(2 * (caret - from) + 2));
    sci.styled_text_into(from, caret, cells.data());
    std::string text(static_cast<std::size_t>(caret - from), '\0');
    std::vector<gml::Style> styles(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = cells[2 * i];
        styles[i] = theme::gml_style_of(static_cast<unsigned char>(cells[2 * i + 1]));
    }
    const auto call = gml::open_call(text, styles);
    if (!call) {
        close();
        return;
    }
    const std::string_view name =
        std::string_view(text).substr(call->name_offset, call->name_length);
    std::span<const gml::Signature> forms;
    // A project's script takes the arguments its "///" line names, over a built-in's.
    const ProjectNames *names = options_.project_names();
    const project::Name *script = names ? names->find(name) : nullptr;
    if (script && script->kind == project::NameKind::script) {
        script_list_ = names->script_arguments(name);
        script_form_ = gml::Signature{script_list_, int(script->arguments.size()),
                                      int(script->arguments.size())};
        if (script_list_.ends_with("..."))
            script_form_.most = -1;
        if (!script_list_.empty())
            forms = {&script_form_, 1};
    } else {
        forms = gml::function_signatures(name, options_.dialect());
    }
    if (forms.empty()) {
        close();
        return;
    }
    // The mark goes on the first way of calling that has the argument, on its own line.
    const std::string lines = signature_lines(name, forms);
    std::size_t line_start = 0, pick = 0;
    for (std::size_t i = 0; i < forms.size(); ++i) {
        if (forms[i].most < 0 || call->argument < forms[i].most) {
            pick = i;
            break;
        }
    }
    for (std::size_t i = 0; i < pick; ++i)
        line_start += name.size() + forms[i].arguments.size() + 3;
    const auto [first, last] = gml::argument_range(forms[pick].arguments, call->argument);
    const int offset = static_cast<int>(line_start + name.size() + 1);
    current_ = first == last
                   ? std::pair{0, 0}
                   : std::pair{offset + static_cast<int>(first), offset + static_cast<int>(last)};
    const long at = from + static_cast<long>(call->name_offset);
    if (lines != text_ || at != shown_at_ || !sci.call_tip_active()) {
        text_ = lines;
        shown_at_ = at;
        sci.show_call_tip(at, text_.c_str());
    }
    sci.set_call_tip_highlight(current_.first, current_.second);
}

} // namespace tessavo::ui
