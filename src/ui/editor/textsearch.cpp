#include "textsearch.h"

#include "ui/editor/scintillacall.h"

#include <Qsci/qsciscintilla.h>

#include <string>

namespace tessavo::ui {

namespace {

using Sci = QsciScintillaBase;

using scintilla::send;

// The first match of `text` in [from, to) (searching backwards when from > to), or -1; the match
// is then the target.
long search(QsciScintillaBase &view, std::string_view text, long from, long to, bool match_case)
{
    send(view, Sci::SCI_SETSEARCHFLAGS, match_case ? Sci::SCFIND_MATCHCASE : 0);
    send(view, Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), to);
    return view.SendScintilla(Sci::SCI_SEARCHINTARGET, static_cast<unsigned long>(text.size()),
                              std::string(text).c_str());
}

} // namespace

bool find_text(QsciScintilla &view, std::string_view text, bool backwards, bool match_case)
{
    if (text.empty())
        return false;
    const long length = send(view, Sci::SCI_GETLENGTH);
    const long start = send(view, Sci::SCI_GETSELECTIONSTART);
    const long end = send(view, Sci::SCI_GETSELECTIONEND);
    // The selection is a match of this text: the next one lies beyond it. Otherwise (the text
    // was changed after a match, "STATE" to "STATEMENT") a match from the selection's start on
    // counts, the selection's place included.
    const bool on_match = end > start && search(view, text, start, end, match_case) == start &&
                          send(view, Sci::SCI_GETTARGETEND) == end;
    long found = backwards ? search(view, text, start, 0, match_case)
                           : search(view, text, on_match ? end : start, length, match_case);
    // Round the end of the text: the whole of it, so that a match reaching into the selection
    // from either side is found too.
    if (found < 0)
        found = backwards ? search(view, text, length, 0, match_case)
                          : search(view, text, 0, length, match_case);
    if (found < 0)
        return false;
    const long found_end = send(view, Sci::SCI_GETTARGETEND);
    // A match inside a folded block unfolds it.
    send(view, Sci::SCI_ENSUREVISIBLE,
         send(view, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(found)));
    send(view, Sci::SCI_SETSEL, static_cast<unsigned long>(found), found_end);
    send(view, Sci::SCI_SCROLLRANGE, static_cast<unsigned long>(found), found_end);
    return true;
}

bool replace_selection(QsciScintilla &view, std::string_view text, std::string_view replacement,
                       bool match_case)
{
    const long start = send(view, Sci::SCI_GETSELECTIONSTART);
    const long end = send(view, Sci::SCI_GETSELECTIONEND);
    if (text.empty() || start == end || search(view, text, start, end, match_case) != start ||
        send(view, Sci::SCI_GETTARGETEND) != end)
        return false;
    view.beginUndoAction();
    view.SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(replacement.size()),
                       std::string(replacement).c_str());
    view.endUndoAction();
    // The caret behind the replacement, so that the next search starts there (the replacement
    // may itself hold the text).
    send(view, Sci::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(start) + replacement.size());
    return true;
}

int replace_all(QsciScintilla &view, std::string_view text, std::string_view replacement,
                bool match_case)
{
    if (text.empty())
        return 0;
    int count = 0;
    long from = 0;
    const std::string replacement_text(replacement);
    view.beginUndoAction();
    while (true) {
        const long found = search(view, text, from, send(view, Sci::SCI_GETLENGTH), match_case);
        if (found < 0)
            break;
        const long replaced = view.SendScintilla(
            Sci::SCI_REPLACETARGET, static_cast<unsigned long>(replacement_text.size()),
            replacement_text.c_str());
        from = found + replaced;
        ++count;
    }
    view.endUndoAction();
    return count;
}

} // namespace tessavo::ui
