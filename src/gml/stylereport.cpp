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

void append_runs(std::string_view line, const Style *styles, std::string &out)
{
    const auto *s = reinterpret_cast<const unsigned char *>(line.data());
    std::size_t i = 0;
    bool first = true;
    while (i < line.size()) {
        const Style style = styles[i];
        std::size_t characters = 0;
        while (i < line.size() && styles[i] == style) {
            i += character_length(s + i, line.size() - i);
            ++characters;
        }
        if (!first)
            out += ' ';
        first = false;
        out += style_name(style);
        out += '*';
        out += std::to_string(characters);
    }
    out += '\n';
}

} // namespace

// Lines end at "\r\n", "\n" or a lone "\r", as in the editor. A line end closes its line rather
// than opening another, so "a\n" is one line and "" none.
std::string style_report(std::string_view text)
{
    std::string out;
    std::vector<Style> styles;
    LineState state = DOCUMENT_START;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(begin, end - begin);
        styles.resize(line.size());
        state = lex_line(line, state, styles.data()).end_state;
        append_runs(line, styles.data(), out);
        begin = end;
        if (begin < text.size())
            begin += text.compare(begin, 2, "\r\n") == 0 ? 2 : 1;
    }
    return out;
}

} // namespace tessavo::gml
