#include "editcommands.h"

#include "gml/vocabulary.h"
#include "ui/editor/scintillacall.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>

namespace tessavo::ui {

namespace {

using Sci = QsciScintillaBase;

using scintilla::send;

// Entries hold blanks ("draw_text(x, y, string)"), so they are kept apart by a line end.
constexpr char completion_separator = '\n';

// An argument list cut after the argument that passes `most` bytes, so that a function of
// sixteen arguments does not make the list as wide as the window; the call tip shows them all.
std::string shortened(std::string_view arguments, std::size_t most = 40)
{
    if (arguments.size() <= most)
        return std::string(arguments);
    const std::size_t comma = arguments.find(", ", most);
    if (comma == std::string_view::npos)
        return std::string(arguments);
    return std::string(arguments.substr(0, comma)) + ", \u2026";
}

// The first and last line a command on the selection works on.
std::pair<long, long> selected_lines(QsciScintilla &view)
{
    const long selection_start = send(view, Sci::SCI_GETSELECTIONSTART);
    const long selection_end = send(view, Sci::SCI_GETSELECTIONEND);
    const long first = send(view, Sci::SCI_LINEFROMPOSITION, selection_start);
    long last = send(view, Sci::SCI_LINEFROMPOSITION, selection_end);
    // A selection that ends at the start of a line does not take that line along.
    if (last > first && send(view, Sci::SCI_POSITIONFROMLINE, last) == selection_end)
        --last;
    return {first, last};
}

} // namespace

void indent_lines(QsciScintilla &view, bool unindent)
{
    const auto [first, last] = selected_lines(view);
    view.beginUndoAction();
    for (long line = first; line <= last; ++line) {
        const long indentation = send(view, Sci::SCI_GETLINEINDENTATION, line);
        long wanted;
        if (unindent) {
            wanted = one_level_back(indentation);
        } else {
            // Blank lines inside a selection stay blank; the caret's own line is indented even
            // when it is empty, since that is what was asked for.
            if (last > first && send(view, Sci::SCI_GETLINEENDPOSITION, line) ==
                                    send(view, Sci::SCI_POSITIONFROMLINE, line))
                continue;
            wanted = (indentation / indent_level + 1) * indent_level;
        }
        if (wanted != indentation)
            send(view, Sci::SCI_SETLINEINDENTATION, line, wanted);
    }
    view.endUndoAction();
}

bool blank_line(QsciScintillaBase &view, long line)
{
    return send(view, Sci::SCI_GETLINEINDENTPOSITION, static_cast<unsigned long>(line)) ==
           send(view, Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
}

void toggle_comment(QsciScintilla &view)
{
    const auto [first, last] = selected_lines(view);
    auto is_blank = [&view](long line) { return blank_line(view, line); };
    auto commented = [&view](long line) {
        const long at = send(view, Sci::SCI_GETLINEINDENTPOSITION, line);
        return at + 2 <= send(view, Sci::SCI_GETLINEENDPOSITION, line) &&
               char(send(view, Sci::SCI_GETCHARAT, at)) == '/' &&
               char(send(view, Sci::SCI_GETCHARAT, at + 1)) == '/';
    };
    bool all_commented = true;
    bool any_line = false;
    for (long line = first; line <= last; ++line) {
        if (last > first && is_blank(line))
            continue;
        any_line = true;
        all_commented = all_commented && commented(line);
    }
    if (!any_line)
        return;
    // Inserting text empties Scintilla's selection: keep it, moved with the text.
    long anchor = send(view, Sci::SCI_GETANCHOR);
    long caret = send(view, Sci::SCI_GETCURRENTPOS);
    view.beginUndoAction();
    for (long line = first; line <= last; ++line) {
        // Blank lines in a selection stay as they are; the caret's own line is commented even
        // when empty, since that is what was asked for.
        if (last > first && is_blank(line))
            continue;
        const long at = send(view, Sci::SCI_GETLINEINDENTPOSITION, line);
        if (all_commented) {
            send(view, Sci::SCI_DELETERANGE, static_cast<unsigned long>(at), 2);
            for (long *p : {&anchor, &caret})
                *p = *p >= at + 2 ? *p - 2 : std::min(*p, at);
        } else {
            view.SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(at), "//");
            for (long *p : {&anchor, &caret})
                *p += *p > at ? 2 : 0;
        }
    }
    view.endUndoAction();
    send(view, Sci::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
}

void go_to(QsciScintilla &view, long line, long column)
{
    const long target = std::clamp(line, 1L, send(view, Sci::SCI_GETLINECOUNT)) - 1;
    const long start = send(view, Sci::SCI_POSITIONFROMLINE, target);
    const long end = send(view, Sci::SCI_GETLINEENDPOSITION, target);
    // Characters, not bytes: step over whole UTF-8 characters.
    long position = start;
    for (long i = 1; i < column && position < end; ++i)
        position = send(view, Sci::SCI_POSITIONAFTER, position);
    send(view, Sci::SCI_ENSUREVISIBLE, target);
    send(view, Sci::SCI_GOTOPOS, static_cast<unsigned long>(std::min(position, end)));
    // A far line lands in the middle of the view rather than at its edge.
    const long shown = send(view, Sci::SCI_VISIBLEFROMDOCLINE, target);
    const long top = send(view, Sci::SCI_GETFIRSTVISIBLELINE);
    const long screen = send(view, Sci::SCI_LINESONSCREEN);
    if (shown <= top || shown >= top + screen - 1)
        send(view, Sci::SCI_SETFIRSTVISIBLELINE, std::max(0L, shown - screen / 2));
    // Up and Down go on from this column, not from the one the caret had before.
    send(view, Sci::SCI_CHOOSECARETX);
}

bool show_completions(QsciScintilla &view, gml::Dialect dialect)
{
    const long caret = send(view, Sci::SCI_GETCURRENTPOS);
    long start = caret;
    while (start > 0) {
        const char c = char(send(view, Sci::SCI_GETCHARAT, start - 1));
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            break;
        --start;
    }
    std::string prefix;
    for (long p = start; p < caret; ++p)
        prefix += char(send(view, Sci::SCI_GETCHARAT, p));
    // "(" sorts before every character of a name, so the entries stay in the order of the names
    // that Scintilla's search through the list relies on.
    std::string list;
    for (std::string_view word : gml::completion_words()) {
        if (!word.starts_with(prefix))
            continue;
        if (!list.empty())
            list += completion_separator;
        list.append(word);
        const auto forms = gml::function_signatures(word, dialect);
        if (!forms.empty())
            list.append("(").append(shortened(forms.front().arguments)).append(")");
    }
    if (list.empty())
        return false;
    send(view, Sci::SCI_AUTOCSETSEPARATOR, static_cast<unsigned long>(completion_separator));
    view.SendScintilla(Sci::SCI_AUTOCSHOW, static_cast<unsigned long>(caret - start), list.c_str());
    return true;
}

void complete_names_only(QsciScintilla &view)
{
    QObject::connect(
        &view, qOverload<const char *, int>(&Sci::SCN_AUTOCSELECTION), &view,
        [&view](const char *chosen, int word_start) {
            const std::string_view entry(chosen);
            const std::size_t open = entry.find('(');
            if (open == std::string_view::npos)
                return;
            // Scintilla inserts nothing of an entry cancelled here.
            send(view, Sci::SCI_AUTOCCANCEL);
            const std::string name(entry.substr(0, open));
            const long caret = send(view, Sci::SCI_GETCURRENTPOS);
            send(view, Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(word_start), caret);
            view.SendScintilla(Sci::SCI_REPLACETARGET, name.size(), name.c_str());
            send(view, Sci::SCI_GOTOPOS, static_cast<unsigned long>(word_start) + name.size());
        });
}

} // namespace tessavo::ui
