#include "stylereport.h"
#include "lexer.h"

#include <vector>

namespace tessavo::gml {

namespace {

// The length of the UTF-8 character that starts at s[0]; a byte that does not begin a valid
// sequence counts as a character of its own.
std::size_t character_length(const unsigned char *s, std::size_t available)
{
    auto continuation = [&](std::size_t k, unsigned char low, unsigned char high) {
        return k < available && s[k] >= low && s[k] <= high;
    };
    const unsigned char lead = s[0];
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1, 0x80, 0xBF) ? 2 : 1;
    if (lead >= 0xE0 && lead <= 0xEF) {
        unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(1, low, high) && continuation(2, 0x80, 0xBF) ? 3 : 1;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, low, high) && continuation(2, 0x80, 0xBF) &&
                       continuation(3, 0x80, 0xBF)
                   ? 4
                   : 1;
    }
    return 1;
}

constexpr std::size_t report_piece = 64 << 10;

} // namespace

StyleReporter::StyleReporter(std::function<bool(std::string_view)> write) : write_(std::move(write))
{
    out_.reserve(report_piece + 256);
}

bool StyleReporter::flush_if_full()
{
    if (out_.size() >= report_piece) {
        ok_ = ok_ && write_(out_);
        out_.clear();
    }
    return ok_;
}

// One output line: runs "STYLE*COUNT", COUNT in characters. A line of megabytes of brackets
// makes a report many times its size, so the report is written out within the line as well.
bool StyleReporter::report_line(std::string_view line)
{
    styles_.resize(line.size());
    state_ = lex_line(line, state_, styles_.data()).end_state;
    const auto *s = reinterpret_cast<const unsigned char *>(line.data());
    std::size_t i = 0;
    bool first = true;
    while (i < line.size()) {
        const Style style = styles_[i];
        std::size_t characters = 0;
        while (i < line.size() && styles_[i] == style) {
            i += character_length(s + i, line.size() - i);
            ++characters;
        }
        if (!first)
            out_ += ' ';
        first = false;
        out_ += style_name(style);
        out_ += '*';
        out_ += std::to_string(characters);
        if (!flush_if_full())
            return false;
    }
    out_ += '\n';
    return flush_if_full();
}

// Lines end at "\r\n", "\n" or a lone "\r", as in the editor. A line end closes its line rather
// than opening another, so "a\n" is one line and "" none.
bool StyleReporter::feed(std::string_view piece)
{
    if (after_cr_ && !piece.empty()) {
        after_cr_ = false;
        if (piece.front() == '\n')
            piece.remove_prefix(1);
    }
    while (ok_ && !piece.empty()) {
        const std::size_t end = piece.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            line_.append(piece);
            break;
        }
        if (line_.empty()) {
            report_line(piece.substr(0, end));
        } else {
            line_.append(piece.substr(0, end));
            report_line(line_);
            line_.clear();
        }
        std::size_t next = end + 1;
        if (piece[end] == '\r') {
            if (next == piece.size())
                after_cr_ = true;
            else if (piece[next] == '\n')
                ++next;
        }
        piece.remove_prefix(next);
    }
    // A long line's bytes need not stay reserved once it is done.
    if (line_.empty() && line_.capacity() > (1 << 20))
        std::string().swap(line_);
    return ok_;
}

bool StyleReporter::finish()
{
    if (ok_ && !line_.empty())
        report_line(line_);
    line_.clear();
    if (ok_ && !out_.empty())
        ok_ = write_(out_);
    out_.clear();
    return ok_;
}

std::string style_report(std::string_view text)
{
    std::string out;
    StyleReporter reporter([&](std::string_view piece) {
        out.append(piece);
        return true;
    });
    reporter.feed(text);
    reporter.finish();
    return out;
}

} // namespace tessavo::gml
