#pragma once
// What the formatter must keep: the tokens of a text with its comments among them, in order. A
// line comment and a #define line without the blanks at their ends, the one thing the formatter
// may take off them. Shared by the formatter's tests and its fuzz target.

#include "gml/tokens.h"

#include <string>
#include <string_view>
#include <vector>

namespace tessavo::gml::formatcheck {

inline std::string_view without_trailing_blanks(std::string_view s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' ||
                          s.back() == '\v' || s.back() == '\f'))
        s.remove_suffix(1);
    return s;
}

inline std::vector<std::string> tokens_and_comments(std::string_view text)
{
    struct Quiet final : detail::Reporter
    {
        void report(std::size_t, std::size_t, std::string) override {}
    } quiet;
    detail::Lexer lexer(text, quiet);
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const detail::Token token = lexer.next();
        const std::string_view gap = text.substr(from, token.offset - from);
        for (std::size_t p = 0; p < gap.size();) {
            if (gap[p] != '/') {
                ++p;
                continue;
            }
            std::size_t end;
            if (p + 1 < gap.size() && gap[p + 1] == '/') {
                end = gap.find('\n', p);
                end = end == std::string_view::npos ? gap.size() : end;
                out.emplace_back(without_trailing_blanks(gap.substr(p, end - p)));
            } else {
                // One left open ends before the line end in front of a #define, or with the
                // text.
                end = gap.find("*/", p + 2);
                if (end != std::string_view::npos) {
                    end += 2;
                } else {
                    end = token.kind == detail::T::End ? std::string_view::npos : gap.rfind('\n');
                    end = end == std::string_view::npos || end < p ? gap.size() : end;
                }
                out.emplace_back(gap.substr(p, end - p));
            }
            p = end;
        }
        if (token.kind == detail::T::End)
            return out;
        std::string_view t = text.substr(token.offset, token.length);
        out.emplace_back(token.kind == detail::T::Define ? without_trailing_blanks(t) : t);
        from = token.end();
    }
}

} // namespace tessavo::gml::formatcheck
