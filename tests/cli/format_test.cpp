// --format on files: the bytes of the file's own encoding, byte-order mark and line ends come
// back, only the layout changed; --check-only tells a hook whether the file would change.

#include "cli/cli.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

using tessavo::cli::Result;
using tessavo::cli::run;

namespace {

std::string write_temp(const std::string &name, const std::string &bytes)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("tessavo-format-" + std::to_string(::getpid()) + name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

TEST(CliFormat, KeepsEncodingMarkAndLineEnds)
{
    struct Case
    {
        const char *name;
        std::string in, out;
    } cases[] = {
        {"utf8-bom-crlf.gml", "\xEF\xBB\xBFif x=1 then y=\"caf\xC3\xA9\"\r\n",
         "\xEF\xBB\xBFif x = 1 then\r\n    y = \"caf\xC3\xA9\"\r\n"},
        {"cp1252.gml", "x=\"\xE9\"\n", "x = \"\xE9\"\n"},
        {"utf16le.gml",
         std::string("\xFF\xFE"
                     "a\0=\0"
                     "1\0\n\0",
                     10),
         std::string("\xFF\xFE"
                     "a\0 \0=\0 \0"
                     "1\0\n\0",
                     14)},
    };
    for (const Case &c : cases) {
        const std::string path = write_temp(c.name, c.in);
        const Result r = run({"--format", path});
        EXPECT_EQ(r.exit_code, 0) << c.name << r.err;
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(run({"--format", "--check-only", path}).exit_code, 1) << c.name;
        const std::string formatted = write_temp(std::string("f-") + c.name, r.out);
        const Result again = run({"--format", "--check-only", formatted});
        EXPECT_EQ(again.exit_code, 0) << c.name;
        EXPECT_EQ(again.out, "") << c.name;
        std::filesystem::remove(path);
        std::filesystem::remove(formatted);
    }
}

TEST(CliFormat, Options)
{
    const std::string path = write_temp("options.gml", "if a begin b=1 end\n");
    EXPECT_EQ(run({"--format", "--indent", "tab", "--braces", "same-line", path}).out,
              "if a begin\n\tb = 1\nend\n");
    EXPECT_EQ(run({"--format", "--indent", "2", "--write-braces", "--semicolons", path}).out,
              "if a\n{\n  b = 1;\n}\n");
    EXPECT_EQ(run({"--format", "--braces-as-written", path}).out, "if a\nbegin\n    b = 1\nend\n");
    for (const auto &bad :
         std::initializer_list<std::vector<std::string>>{{"--format"},
                                                         {"--format", "--indent", "x", path},
                                                         {"--format", "--braces", "k", path},
                                                         {"--format", path, path},
                                                         {"--format", "--nope", path},
                                                         {"--format", "/nonexistent/x.gml"}}) {
        const Result r = run(bad);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(r.err.rfind("tessavo: ", 0), 0u) << r.err;
    }
    std::filesystem::remove(path);
}

} // namespace
