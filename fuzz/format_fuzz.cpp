// Fuzzes the formatter on any bytes: whatever the text, the tokens and comments come out the
// same and in the same order (but for the ";" and braces the options that change tokens write),
// and formatting the result again changes nothing. The first byte picks the options, so each
// style is fuzzed; a caret must stay inside the text, and formatting a range must leave the text
// before it alone.

#include "gml/format.h"

#include "../tests/gml/formattokens.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using tessavo::gml::format_gml;
using tessavo::gml::FormatOptions;
using tessavo::gml::FormatRange;
using tessavo::gml::formatcheck::tokens_and_comments;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "format_fuzz: %s\n", what);
    std::abort();
}

// The tokens as the options that change some may write them: without ";" and with begin and
// end as braces.
std::vector<std::string> loosely(std::vector<std::string> tokens)
{
    std::vector<std::string> out;
    for (std::string &token : tokens) {
        if (token == ";")
            continue;
        out.push_back(token == "begin" ? "{" : token == "end" ? "}" : std::move(token));
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const unsigned pick = data[0];
    const std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);
    FormatOptions options;
    options.braces_own_line = pick & 1;
    options.indent_width = pick & 2 ? 0 : 1 + int(pick >> 4 & 7);
    options.write_braces = pick & 4;
    options.add_semicolons = pick & 8;
    const bool exact = !options.write_braces && !options.add_semicolons;

    std::size_t caret = text.size() / 2;
    const std::string once = format_gml(text, options, {}, &caret).text;
    if (caret > once.size())
        fail("the caret left the text");
    if (exact ? tokens_and_comments(once) != tokens_and_comments(text)
              : loosely(tokens_and_comments(once)) != loosely(tokens_and_comments(text)))
        fail("the tokens or comments changed");
    if (format_gml(once, options).text != once)
        fail("formatting twice differs from once");

    // Formatting the lines from the text's middle on changes nothing before them.
    const std::size_t line = text.rfind('\n', text.size() / 2);
    if (line != std::string_view::npos) {
        const FormatRange range{line + 1, text.size()};
        const std::string part = format_gml(text, options, range).text;
        if (std::string_view(part).substr(0, line + 1) != text.substr(0, line + 1))
            fail("formatting a range changed the text before it");
        if (exact ? tokens_and_comments(part) != tokens_and_comments(text)
                  : loosely(tokens_and_comments(part)) != loosely(tokens_and_comments(text)))
            fail("formatting a range changed the tokens or comments");
    }
    return 0;
}
