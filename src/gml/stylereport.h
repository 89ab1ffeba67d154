#pragma once

#include "lexer.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tessavo::gml {

// The highlighter's styles for a whole UTF-8 text, one output line per input line: runs
// "STYLE*COUNT" separated by single blanks, COUNT in characters; an empty line gives an empty line.
// "\r\n", "\n" and a lone "\r" end lines; a final line end adds no empty line ("a\n" is one line).
// Bracket and comment state carry from line to line as in the editor.
std::string style_report(std::string_view text);

// The same report for a text that arrives in pieces, written out in pieces of about 64 KB as it
// is made, so neither the text nor the report is ever held whole: only the current line is.
class StyleReporter
{
public:
    // `write` receives the report piece by piece; returning false stops the report.
    explicit StyleReporter(std::function<bool(std::string_view)> write);

    // Reports every line that `piece` completes. False once a write has failed.
    bool feed(std::string_view piece);
    // Reports the last line when the text did not end with a line end, and writes what is left.
    bool finish();

    // The bytes of the line not yet completed (its length bounds the memory a report needs).
    std::size_t pending_line_bytes() const { return line_.size(); }

private:
    bool report_line(std::string_view line);
    bool flush_if_full();

    std::function<bool(std::string_view)> write_;
    std::string out_;
    std::string line_;
    std::vector<Style> styles_;
    LineState state_ = DOCUMENT_START;
    bool after_cr_ =
        false; // the last piece ended in "\r": a "\n" first in the next one is its pair
    bool ok_ = true;
};

} // namespace tessavo::gml
