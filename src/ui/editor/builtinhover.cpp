#include "builtinhover.h"

#include "actions/search.h"
#include "gml/vocabulary.h"
#include "ui/common/actiontitle.h"
#include "ui/common/editoroptions.h"
#include "ui/common/projectnames.h"
#include "ui/editor/calltips.h"
#include "ui/editor/dwelltips.h"
#include "ui/highlight/gmllexer.h"
#include "ui/highlight/theme.h"
#include "ui/scintilla/view.h"

#include <Qsci/qsciscintilla.h>

#include <QStringList>

#include <algorithm>
#include <cctype>
#include <string>

namespace tessavo::ui {

namespace {

QString kind_text(std::string_view word, gml::VariableKind kind)
{
    const QString name = QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
    switch (kind) {
    case gml::VariableKind::read_only:
        return BuiltinHover::tr("%1: built-in variable, read-only").arg(name);
    case gml::VariableKind::constant:
        return BuiltinHover::tr("%1: constant").arg(name);
    case gml::VariableKind::array:
        return BuiltinHover::tr("%1: built-in variable, array").arg(name);
    case gml::VariableKind::read_only_array:
        return BuiltinHover::tr("%1: built-in variable, array, read-only").arg(name);
    case gml::VariableKind::variable:
    case gml::VariableKind::none:
        break;
    }
    return BuiltinHover::tr("%1: built-in variable").arg(name);
}

} // namespace

BuiltinHover::BuiltinHover(QsciScintilla *view, GmlLexer *lexer, DwellTips *tips,
                           const EditorOptions &options)
    : QObject(view), view_(view), lexer_(lexer), options_(options)
{
    tips->add_source(10, [this](long position) { return text_at(position); });
}

BuiltinHover::~BuiltinHover() = default;

QString BuiltinHover::text_at(long position) const
{
    const scintilla::View sci(*view_);
    const long start = sci.word_start(position, true);
    const long end = sci.word_end(position, true);
    if (end <= start || end - start > 64)
        return {};
    const int line = int(sci.line_of(start));
    lexer_->refresh_stale(line, line + 1);
    if (sci.end_styled() < end)
        return {};
    if (theme::ink_of(sci.style_at(start)) != gml::INK_GML_BUILTIN)
        return {};
    const std::string word = sci.text_range(start, end);
    // A project's script of a built-in's name is the script, which its own hover describes.
    if (const ProjectNames *names = options_.project_names()) {
        const project::Name *name = names->find(word);
        if (name && name->kind == project::NameKind::script)
            return {};
    }
    return describe(word);
}

QString BuiltinHover::describe(std::string_view word) const
{
    QStringList lines;
    const bool function = std::ranges::binary_search(gml::gml_functions(), word);
    if (function) {
        const auto forms = gml::function_signatures(word, options_.dialect());
        if (forms.empty())
            lines << tr("%1: built-in function")
                         .arg(QString::fromUtf8(word.data(), qsizetype(word.size())));
        else
            lines << QString::fromStdString(CallTips::signature_lines(word, forms));
    }
    const auto variables = gml::gml_variables();
    if (std::ranges::find(variables, word) != variables.end())
        lines << kind_text(word, gml::variable_kind(word));
    if (lines.isEmpty())
        return {};

    std::string lower(word);
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    QStringList tiles;
    int more = 0;
    for (const actions::ActionIndex::Entry &entry : actions::ActionIndex::catalog().entries()) {
        if (std::ranges::find(entry.gml_names, lower) == entry.gml_names.end())
            continue;
        if (tiles.size() < max_tiles)
            tiles << action_title(*entry.action);
        else
            ++more;
    }
    if (!tiles.isEmpty()) {
        QString written = tr("Written by: %1").arg(tiles.join(QStringLiteral(", ")));
        if (more > 0)
            written = tr("%1 and %n more", nullptr, more).arg(written);
        lines << written;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace tessavo::ui
