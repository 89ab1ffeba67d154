#include "autoindent.h"

#include "ui/editor/editcommands.h"
#include "ui/editor/scintillacall.h"
#include "ui/highlight/gmllexer.h"
#include "ui/highlight/theme.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace tessavo::ui {

namespace {

using Sci = QsciScintillaBase;

bool word_char(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The first text of the line closes a block: a "}", or the word "end".
bool starts_with_closer(QsciScintillaBase *view, long line)
{
    long at =
        scintilla::send(view, Sci::SCI_GETLINEINDENTPOSITION, static_cast<unsigned long>(line));
    const long end =
        scintilla::send(view, Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    auto char_at = [&](long p) {
        return p < end
                   ? char(scintilla::send(view, Sci::SCI_GETCHARAT, static_cast<unsigned long>(p)))
                   : '\0';
    };
    if (char_at(at) == '}')
        return true;
    return char_at(at) == 'e' && char_at(at + 1) == 'n' && char_at(at + 2) == 'd' &&
           !word_char(char_at(at + 3));
}

// The line starts inside a comment that an earlier line opened.
bool continues_comment(QsciScintillaBase *view, GmlLexer *lexer, long line)
{
    const long indent =
        scintilla::send(view, Sci::SCI_GETLINEINDENTPOSITION, static_cast<unsigned long>(line));
    if (indent ==
        scintilla::send(view, Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)))
        return false;
    const long end_styled = scintilla::send(view, Sci::SCI_GETENDSTYLED);
    if (end_styled <= indent)
        scintilla::send(view, Sci::SCI_COLOURISE, static_cast<unsigned long>(end_styled),
                        indent + 1);
    lexer->refresh_stale(int(line), int(line) + 1);
    auto char_at = [view](long p) {
        return char(scintilla::send(view, Sci::SCI_GETCHARAT, static_cast<unsigned long>(p)));
    };
    const bool opens_here =
        char_at(indent) == '/' && (char_at(indent + 1) == '/' || char_at(indent + 1) == '*');
    return !opens_here && theme::ink_of(int(scintilla::send(view, Sci::SCI_GETSTYLEAT,
                                                            static_cast<unsigned long>(indent)))) ==
                              gml::INK_GML_COMMENT;
}

// Where a byte offset of inserted text lies once its lines are indented anew: its line, and
// how far past that line's indentation it is.
struct LinePlace
{
    long line = 0;
    long past_indentation = 0;
};

LinePlace place_in(std::string_view text, int offset)
{
    LinePlace place;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < std::size_t(offset) && i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++place.line;
            line_start = i + 1;
        }
    std::size_t indent_end = line_start;
    while (indent_end < text.size() && (text[indent_end] == ' ' || text[indent_end] == '\t'))
        ++indent_end;
    place.past_indentation = std::max<long>(0, long(offset) - long(indent_end));
    return place;
}

} // namespace

long indentation_after(QsciScintillaBase *view, GmlLexer *lexer, long line)
{
    // What the line ends with, comments and blanks after it aside: the styles tell code from
    // comments and strings.
    const long start =
        scintilla::send(view, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    long last =
        scintilla::send(view, Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)) - 1;
    const long end_styled = scintilla::send(view, Sci::SCI_GETENDSTYLED);
    if (end_styled <= last)
        scintilla::send(view, Sci::SCI_COLOURISE, static_cast<unsigned long>(end_styled), last + 1);
    lexer->refresh_stale(int(line), int(line) + 1);
    auto ink = [view](long position) {
        return theme::ink_of(
            int(scintilla::send(view, Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(position))));
    };
    auto char_at = [view](long position) {
        return char(
            scintilla::send(view, Sci::SCI_GETCHARAT, static_cast<unsigned long>(position)));
    };
    while (last >= start &&
           (char_at(last) == ' ' || char_at(last) == '\t' || ink(last) == gml::INK_GML_COMMENT))
        --last;
    bool opens = false;
    if (last >= start) {
        if (char_at(last) == '{')
            opens = theme::is_code_bracket(
                int(scintilla::send(view, Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(last))));
        else if (ink(last) == gml::INK_GML_KEYWORD && last - 4 >= start &&
                 scintilla::send(view, Sci::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(last),
                                 1) == last - 4) {
            std::string word;
            for (long p = last - 4; p <= last; ++p)
                word += char_at(p);
            opens = word == "begin";
        }
    }
    return scintilla::send(view, Sci::SCI_GETLINEINDENTATION, static_cast<unsigned long>(line)) +
           (opens ? indent_level : 0);
}

void insert_statements(QsciScintillaBase *view, GmlLexer *lexer, std::string_view text,
                       int select_start, int select_end)
{
    if (text.empty())
        return;
    const long caret = scintilla::send(view, Sci::SCI_GETCURRENTPOS);
    const long line =
        scintilla::send(view, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long line_end =
        scintilla::send(view, Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    const long line_count = scintilla::send(view, Sci::SCI_GETLINECOUNT);
    const bool at_start = caret <= scintilla::send(view, Sci::SCI_GETLINEINDENTPOSITION,
                                                   static_cast<unsigned long>(line));
    const bool blank = blank_line(*view, line);

    // Every statement ends its line, so that what follows stays on a line of its own.
    std::string lines(text);
    std::string eol = "\n";
    if (const long mode = scintilla::send(view, Sci::SCI_GETEOLMODE); mode == Sci::SC_EOL_CRLF)
        eol = "\r\n";
    else if (mode == Sci::SC_EOL_CR)
        eol = "\r";
    if (lines.back() != '\n' && lines.back() != '\r')
        lines += eol;

    view->SendScintilla(Sci::SCI_BEGINUNDOACTION);
    long first = line, at = 0;
    if (blank) {
        // The blanks of the line give way to the statements' own indentation.
        at = scintilla::send(view, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        scintilla::send(view, Sci::SCI_DELETERANGE, static_cast<unsigned long>(at), line_end - at);
    } else if (at_start) {
        at = scintilla::send(view, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    } else if (line + 1 < line_count) {
        first = line + 1;
        at = scintilla::send(view, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(first));
    } else {
        // Below the last line, which has no line end yet.
        view->SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(line_end), eol.c_str());
        first = line + 1;
        at = line_end + long(eol.size());
    }
    view->SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(at), lines.c_str());
    // The text ends its last line, so the line after it starts right behind it.
    const long last = scintilla::send(view, Sci::SCI_LINEFROMPOSITION,
                                      static_cast<unsigned long>(at + long(lines.size()))) -
                      1;

    // The first line takes the indentation of the block it lands in: after the nearest line
    // above with text, as Enter would give it there; every further line follows the one above.
    long above = first - 1;
    while (above >= 0 && blank_line(*view, above))
        --above;
    long first_indentation = 0;
    for (long k = first; k <= last; ++k) {
        long indentation = 0;
        if (k == first) {
            indentation = above >= 0 ? indentation_after(view, lexer, above) : 0;
        } else if (continues_comment(view, lexer, k)) {
            // The inside of a comment over several lines keeps its own shape.
            indentation = first_indentation + scintilla::send(view, Sci::SCI_GETLINEINDENTATION,
                                                              static_cast<unsigned long>(k));
        } else {
            indentation = indentation_after(view, lexer, k - 1);
        }
        if (starts_with_closer(view, k))
            indentation = one_level_back(indentation);
        if (k == first)
            first_indentation = indentation;
        scintilla::send(view, Sci::SCI_SETLINEINDENTATION, static_cast<unsigned long>(k),
                        indentation);
    }
    view->SendScintilla(Sci::SCI_ENDUNDOACTION);

    if (select_start < 0) {
        scintilla::send(
            view, Sci::SCI_SETEMPTYSELECTION,
            static_cast<unsigned long>(scintilla::send(view, Sci::SCI_POSITIONFROMLINE,
                                                       static_cast<unsigned long>(last + 1))));
        return;
    }
    auto position_of = [&](int offset) {
        const LinePlace place = place_in(lines, offset);
        const long target = first + place.line;
        return std::min(
            scintilla::send(view, Sci::SCI_GETLINEINDENTPOSITION,
                            static_cast<unsigned long>(target)) +
                place.past_indentation,
            scintilla::send(view, Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(target)));
    };
    scintilla::send(view, Sci::SCI_SETSEL, static_cast<unsigned long>(position_of(select_start)),
                    position_of(select_end));
}

AutoIndent::AutoIndent(QsciScintillaBase *view, GmlLexer *lexer)
    : QObject(view), view_(view), lexer_(lexer)
{
    connect(view_, &QsciScintillaBase::SCN_CHARADDED, this, &AutoIndent::on_char_added);
}

void AutoIndent::on_char_added(int character)
{
    follow_end_word(character);
    switch (character) {
    case '}':
        unindent_closing_brace();
        break;
    case '\n':
        indent_new_line();
        break;
    }
}

void AutoIndent::indent_new_line()
{
    const long line = send(Sci::SCI_LINEFROMPOSITION, send(Sci::SCI_GETCURRENTPOS));
    if (line == 0)
        return;
    const long above = line - 1;
    const long base = send(Sci::SCI_GETLINEINDENTATION, above);
    const long indentation = indentation_after(view_, lexer_, above);
    const bool opens = indentation > base;
    const bool closes_at_once =
        opens && char(send(Sci::SCI_GETCHARAT, send(Sci::SCI_GETLINEINDENTPOSITION, line))) == '}';
    send(Sci::SCI_SETLINEINDENTATION, static_cast<unsigned long>(line), indentation);
    send(Sci::SCI_GOTOPOS, static_cast<unsigned long>(send(Sci::SCI_GETLINEINDENTPOSITION, line)));
    if (closes_at_once) {
        // Enter between "{" and "}": the "}" goes to a line of its own, back at the opening
        // line's level, and the caret stays on the empty line between them.
        const long caret = send(Sci::SCI_GETCURRENTPOS);
        view_->SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(caret), "\n");
        send(Sci::SCI_SETLINEINDENTATION, static_cast<unsigned long>(line + 1),
             send(Sci::SCI_GETLINEINDENTATION, above));
        send(Sci::SCI_GOTOPOS, static_cast<unsigned long>(caret));
    }
}

// A "}" typed as the first text of its line closes a block: the line goes back one level, to
// where the block's opening line stands.
void AutoIndent::unindent_closing_brace()
{
    const long caret = send(Sci::SCI_GETCURRENTPOS);
    const long line = send(Sci::SCI_LINEFROMPOSITION, caret);
    const long brace = caret - 1;
    if (send(Sci::SCI_GETLINEINDENTPOSITION, line) != brace)
        return;
    const long indentation = send(Sci::SCI_GETLINEINDENTATION, line);
    if (indentation == 0)
        return;
    const long wanted = one_level_back(indentation);
    send(Sci::SCI_SETLINEINDENTATION, static_cast<unsigned long>(line), wanted);
    // Setting the indentation moves the caret to the line's indent; put it behind the brace.
    send(Sci::SCI_GOTOPOS,
         static_cast<unsigned long>(send(Sci::SCI_GETLINEINDENTPOSITION, line) + 1));
}

void AutoIndent::follow_end_word(int character)
{
    const long caret = send(Sci::SCI_GETCURRENTPOS);
    const long line = send(Sci::SCI_LINEFROMPOSITION, caret);
    const bool letter = character > 0 && character < 128 && word_char(char(character));
    if (!letter || line != unindented_line_) {
        unindented_line_ = -1;
        if (!letter || character != 'd')
            return;
    }
    const long indent_end = send(Sci::SCI_GETLINEINDENTPOSITION, line);
    const long word_end = send(Sci::SCI_WORDENDPOSITION, indent_end, 1);
    const bool just_end = starts_with_closer(view_, line) && word_end == indent_end + 3;
    const long from_indent = caret - indent_end;
    auto set_indentation = [&](long indentation) {
        send(Sci::SCI_SETLINEINDENTATION, static_cast<unsigned long>(line), indentation);
        // Setting the indentation moves the caret to the line's indent; it stays in the word.
        send(Sci::SCI_GOTOPOS,
             static_cast<unsigned long>(send(Sci::SCI_GETLINEINDENTPOSITION, line) + from_indent));
    };
    if (line == unindented_line_) {
        if (!just_end) {
            // "end" grew into another word ("ending"): back where it was.
            set_indentation(indentation_before_);
            unindented_line_ = -1;
        }
        return;
    }
    // The "d" that makes the line's first word "end", typed at its end.
    if (!just_end || caret != word_end)
        return;
    const long indentation = send(Sci::SCI_GETLINEINDENTATION, line);
    if (indentation == 0)
        return;
    indentation_before_ = indentation;
    unindented_line_ = line;
    set_indentation(one_level_back(indentation));
}

long AutoIndent::send(unsigned int message, unsigned long wparam, long lparam) const
{
    return view_->SendScintilla(message, wparam, lparam);
}

} // namespace tessavo::ui
