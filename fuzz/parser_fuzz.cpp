// Fuzzes the GML syntax check on any bytes, as the editor and `--check` call it. Checks what the
// editor's marks rely on: every error lies inside the text, has a line and column from 1 and a
// message, errors come in text order, a cap on their number keeps the first ones, and checking
// the same text again gives the same errors.

#include "gml/parser.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

using tessavo::gml::check_gml;
using tessavo::gml::CheckOptions;
using tessavo::gml::Diagnostic;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "parser_fuzz: %s\n", what);
    std::abort();
}

bool same(const Diagnostic &a, const Diagnostic &b)
{
    return a.line == b.line && a.column == b.column && a.offset == b.offset &&
           a.length == b.length && a.message == b.message;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::vector<Diagnostic> all = check_gml(text);
    std::size_t previous = 0;
    for (const Diagnostic &d : all) {
        if (d.offset > size || d.length > size - d.offset)
            fail("an error reaches past the end of the text");
        if (d.line < 1 || d.column < 1)
            fail("an error has no line or column");
        if (d.message.empty())
            fail("an error has no message");
        if (d.offset < previous)
            fail("errors out of text order");
        previous = d.offset;
    }

    CheckOptions capped;
    capped.max_errors = 3;
    const std::vector<Diagnostic> first = check_gml(text, capped);
    if (first.size() > 3)
        fail("the cap on errors is not kept");
    for (std::size_t i = 0; i < first.size(); ++i)
        if (i >= all.size() || !same(first[i], all[i]))
            fail("a capped check reports other errors than the first ones");

    const std::vector<Diagnostic> again = check_gml(text);
    if (again.size() != all.size())
        fail("a second check gives another number of errors");
    for (std::size_t i = 0; i < all.size(); ++i)
        if (!same(again[i], all[i]))
            fail("a second check gives other errors");
    return 0;
}
