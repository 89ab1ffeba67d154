#pragma once

#include <string>
#include <string_view>

namespace tessavo::gml {

// The highlighter's styles for a whole UTF-8 text, one output line per input line: runs
// "STYLE*COUNT" separated by single blanks, COUNT in characters; an empty line gives an empty line.
// "\r\n", "\n" and a lone "\r" end lines; a final line end adds no empty line ("a\n" is one line).
// Bracket and comment state carry from line to line as in the editor.
std::string style_report(std::string_view text);

} // namespace tessavo::gml
