#pragma once
// The formatter: lays classic GML out again (indentation, one statement a line, braces, spaces)
// and touches nothing but the blanks and line breaks between tokens. Qt-free, so the editor and
// the command line share it.

#include <cstddef>
#include <string>
#include <string_view>

namespace tessavo::gml {

struct FormatOptions
{
    int indent_width = 4;        // spaces a level; 0 indents with one tab a level
    bool braces_own_line = true; // "{" of a block under its statement; else at the line's end
    // The two options that change tokens: begin/end written as { and }, and a ";" added where
    // a statement goes without.
    bool write_braces = false;
    bool add_semicolons = false;
    std::string_view line_end = "\n"; // written for every line break the formatter makes
};

// The part of a text to lay out: the tokens that start in [from, to), and the gaps before them
// from `from` on; everything else is kept byte for byte. `from` is a line start.
struct FormatRange
{
    std::size_t from = 0;
    std::size_t to = static_cast<std::size_t>(-1);
};

struct FormatResult
{
    std::string text;
    // Where the text stopped parsing: from there on it is as it was. npos when it all parsed.
    std::size_t error_offset = static_cast<std::size_t>(-1);
};

// Formats classic GML (one script, or several after "#define NAME" lines). The tokens come out
// the same and in the same order, comments in the same gaps between them; only ";" (with
// add_semicolons) and begin/end (with write_braces) are added or spelled otherwise. A text that
// does not parse is formatted up to the statement the first error is in, and kept as it is from
// there. Formatting the result again changes nothing. Line breaks in the input are "\n" (a "\r"
// before one is a blank, as the check reads it). `caret`, when given, is an offset into `text`
// moved to the same place of its token in the result (a caret between tokens stays at the end
// of the token before it on its line, or goes to the start of the next one).
FormatResult format_gml(std::string_view text, const FormatOptions &options = {},
                        FormatRange range = {}, std::size_t *caret = nullptr);

} // namespace tessavo::gml
