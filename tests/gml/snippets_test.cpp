#include "gml/snippets.h"

#include <gtest/gtest.h>

#include <string>

using namespace tessavo::gml;

namespace {

TEST(Snippets, EachSelectsItsFirstPlaceholder)
{
    const std::string_view placeholders[] = {
        "STATEMENT", "CONDITION",  "CONDITION",  "INITIALISATION", "CONDITION", "CONDITION",
        "STATEMENT", "EXPRESSION", "EXPRESSION", "EXPRESSION",     "TEXT",      "TEXT",
    };
    ASSERT_EQ(snippets.size(), std::size(placeholders));
    for (std::size_t k = 0; k < snippets.size(); ++k) {
        const Snippet &snippet = snippets[k];
        EXPECT_EQ(snippet.index, 100 + static_cast<int>(k));
        ASSERT_LE(0, snippet.select_start);
        ASSERT_LE(snippet.select_start, snippet.select_end);
        ASSERT_LE(static_cast<std::size_t>(snippet.select_end), snippet.text.size());
        EXPECT_EQ(
            snippet.text.substr(snippet.select_start, snippet.select_end - snippet.select_start),
            placeholders[k])
            << snippet.menu_text;
        // The first placeholder is the first capitalised word.
        EXPECT_EQ(snippet.text.find(placeholders[k]),
                  static_cast<std::size_t>(snippet.select_start))
            << snippet.menu_text;
        EXPECT_EQ(snippet.text.back(), '\n') << snippet.menu_text;
    }
}

TEST(Snippets, MenuTextsAndCommentFrame)
{
    const std::string_view menu[] = {
        "&1 - block",  "&2 - if",    "&3 - if-else", "&4 - for",
        "&5 - for i",  "&6 - while", "&7 - do",      "&8 - repeat",
        "&9 - switch", "&0 - with",  "&comment",     "m&ultiline comment",
    };
    for (std::size_t k = 0; k < snippets.size(); ++k)
        EXPECT_EQ(snippets[k].menu_text, menu[k]);

    const std::string stars(51, '*');
    EXPECT_EQ(snippets[11].text, "/" + stars + "\n  TEXT\n " + stars + "/\n");
    EXPECT_EQ(snippets[8].text, "switch (EXPRESSION)\n{\n    case EXPRESSION: STATEMENT; break;\n"
                                "    default: STATEMENT;\n}\n");
}

} // namespace
