#include "editcommands.h"

#include "gml/vocabulary.h"
#include "ui/scintilla/view.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>

namespace tessavo::ui {

namespace {

using Sci = QsciScintillaBase;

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

bool is_name_char(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// An entry of the completion list without what is shown beside its name.
std::string_view name_of_entry(std::string_view entry)
{
    std::size_t end = 0;
    while (end < entry.size() && is_name_char(entry[end]))
        ++end;
    return entry.substr(0, end);
}

// The first and last line a command on the selection works on.
std::pair<long, long> selected_lines(scintilla::View sci)
{
    const long selection_start = sci.selection_start();
    const long selection_end = sci.selection_end();
    const long first = sci.line_of(selection_start);
    long last = sci.line_of(selection_end);
    // A selection that ends at the start of a line does not take that line along.
    if (last > first && sci.line_start(last) == selection_end)
        --last;
    return {first, last};
}

} // namespace

void indent_lines(QsciScintilla &view, bool unindent)
{
    const scintilla::View sci(view);
    const auto [first, last] = selected_lines(sci);
    sci.begin_undo_action();
    for (long line = first; line <= last; ++line) {
        const long indentation = sci.indentation(line);
        long wanted;
        if (unindent) {
            wanted = one_level_back(indentation);
        } else {
            // Blank lines inside a selection stay blank; the caret's own line is indented even
            // when it is empty, since that is what was asked for.
            if (last > first && sci.line_end(line) == sci.line_start(line))
                continue;
            wanted = (indentation / indent_level + 1) * indent_level;
        }
        if (wanted != indentation)
            sci.set_indentation(line, wanted);
    }
    sci.end_undo_action();
}

bool blank_line(QsciScintillaBase &view, long line)
{
    const scintilla::View sci(view);
    return sci.indent_position(line) == sci.line_end(line);
}

void toggle_comment(QsciScintilla &view)
{
    const scintilla::View sci(view);
    const auto [first, last] = selected_lines(sci);
    auto is_blank = [&view](long line) { return blank_line(view, line); };
    auto commented = [sci](long line) {
        const long at = sci.indent_position(line);
        return at + 2 <= sci.line_end(line) && sci.char_at(at) == '/' && sci.char_at(at + 1) == '/';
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
    long anchor = sci.anchor();
    long caret = sci.caret();
    sci.begin_undo_action();
    for (long line = first; line <= last; ++line) {
        // Blank lines in a selection stay as they are; the caret's own line is commented even
        // when empty, since that is what was asked for.
        if (last > first && is_blank(line))
            continue;
        const long at = sci.indent_position(line);
        if (all_commented) {
            sci.delete_range(at, 2);
            for (long *p : {&anchor, &caret})
                *p = *p >= at + 2 ? *p - 2 : std::min(*p, at);
        } else {
            sci.insert_text(at, "//");
            for (long *p : {&anchor, &caret})
                *p += *p > at ? 2 : 0;
        }
    }
    sci.end_undo_action();
    sci.set_selection(anchor, caret);
}

void go_to(QsciScintilla &view, long line, long column)
{
    const scintilla::View sci(view);
    const long target = std::clamp(line, 1L, sci.line_count()) - 1;
    const long start = sci.line_start(target);
    const long end = sci.line_end(target);
    // Characters, not bytes: step over whole UTF-8 characters.
    long position = start;
    for (long i = 1; i < column && position < end; ++i)
        position = sci.position_after(position);
    sci.ensure_visible(target);
    sci.set_caret(std::min(position, end));
    // A far line lands in the middle of the view rather than at its edge.
    const long shown = sci.visible_from_doc_line(target);
    const long top = sci.first_visible_line();
    const long screen = sci.lines_on_screen();
    if (shown <= top || shown >= top + screen - 1)
        sci.set_first_visible_line(std::max(0L, shown - screen / 2));
    // Up and Down go on from this column, not from the one the caret had before.
    sci.choose_caret_x();
}

bool show_completions(QsciScintilla &view, gml::Dialect dialect,
                      const std::function<std::vector<std::string>(std::string_view)> &more)
{
    const scintilla::View sci(view);
    const long caret = sci.caret();
    long start = caret;
    while (start > 0) {
        const char c = sci.char_at(start - 1);
        if (!is_name_char(c))
            break;
        --start;
    }
    std::string prefix;
    for (long p = start; p < caret; ++p)
        prefix += sci.char_at(p);
    std::vector<std::string> entries = more ? more(prefix) : std::vector<std::string>();
    const std::size_t given = entries.size();
    std::sort(entries.begin(), entries.end());
    for (std::string_view word : gml::completion_words()) {
        if (!word.starts_with(prefix))
            continue;
        if (given > 0) {
            const auto at = std::lower_bound(entries.begin(), entries.begin() + long(given), word,
                                             [](const std::string &entry, std::string_view w) {
                                                 return name_of_entry(entry) < w;
                                             });
            if (at != entries.begin() + long(given) && name_of_entry(*at) == word)
                continue;
        }
        std::string entry(word);
        const auto forms = gml::function_signatures(word, dialect);
        if (!forms.empty())
            entry.append("(").append(shortened(forms.front().arguments)).append(")");
        entries.push_back(std::move(entry));
    }
    if (entries.empty())
        return false;
    // A name ends in a character that sorts before every character of a name ("(", " "), so
    // the entries sorted whole stay in the order of their names, which Scintilla's search
    // through the list relies on.
    std::sort(entries.begin(), entries.end());
    std::string list;
    for (const std::string &entry : entries) {
        if (!list.empty())
            list += completion_separator;
        list += entry;
    }
    sci.set_completion_separator(completion_separator);
    sci.show_completion(caret - start, list.c_str());
    return true;
}

void complete_names_only(QsciScintilla &view)
{
    QObject::connect(&view, qOverload<const char *, int>(&Sci::SCN_AUTOCSELECTION), &view,
                     [&view](const char *chosen, int word_start) {
                         const std::string_view entry(chosen);
                         const std::string name(name_of_entry(entry));
                         if (name.size() == entry.size())
                             return;
                         // Scintilla inserts nothing of an entry cancelled here.
                         const scintilla::View sci(view);
                         sci.cancel_completion();
                         sci.set_target_range(word_start, sci.caret());
                         sci.replace_target(name);
                         sci.set_caret(word_start + long(name.size()));
                     });
}

} // namespace tessavo::ui
