#include "gml/stylereport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

using namespace tessavo::gml;
namespace fs = std::filesystem;

namespace {

std::string read_bytes(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Every tests/data/styles/NAME.gml against NAME.styles, the reviewed output of --styles.
// scripts/update-style-goldens.sh rewrites the references.
TEST(StyleGoldens, EveryFileMatchesItsReference)
{
    std::vector<fs::path> sources;
    for (const fs::directory_entry &entry : fs::directory_iterator(TESSAVO_STYLE_GOLDENS))
        if (entry.path().extension() == ".gml")
            sources.push_back(entry.path());
    std::ranges::sort(sources);
    ASSERT_FALSE(sources.empty()) << "no .gml files in " << TESSAVO_STYLE_GOLDENS;
    for (const fs::path &source : sources) {
        fs::path reference = source;
        reference.replace_extension(".styles");
        ASSERT_TRUE(fs::exists(reference)) << reference << " is missing";
        EXPECT_EQ(style_report(read_bytes(source)), read_bytes(reference)) << source.filename();
    }
}

TEST(StyleReport, LinesRunsAndCharacterCounts)
{
    struct Case
    {
        const char *name;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"no text, no lines", "", ""},
        {"a final line end closes the last line", "a\n", "INK_NORMAL*1\n"},
        {"a line without a line end", "a", "INK_NORMAL*1\n"},
        {"empty lines give empty lines", "\n\na = 1;\n",
         "\n\nINK_NORMAL*4 INK_GML_LITERAL*1 INK_NORMAL*1\n"},
        {"CR LF, LF and a lone CR all end lines", "/*\r\na\rb\n*/ a\r",
         "INK_GML_COMMENT*2\nINK_GML_COMMENT*1\nINK_GML_COMMENT*1\nINK_GML_COMMENT*2 "
         "INK_NORMAL*2\n"},
        {"counts are characters, not bytes",
         "s = \"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x98\x80\";",
         "INK_NORMAL*4 INK_GML_LITERAL*8 INK_NORMAL*1\n"},
        {"each invalid byte counts as one character", "'\xFF\x80\xC3' \xE2\x82",
         "INK_GML_LITERAL*5 INK_NORMAL*3\n"},
        {"a NUL byte is a character", std::string("a\0b", 3), "INK_NORMAL*3\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(style_report(c.text), c.expected) << c.name;
}

} // namespace
