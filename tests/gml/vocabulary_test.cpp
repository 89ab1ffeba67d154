/*
 * Checks the GML word lists and their lookups against fixed facts about them. The tests pin the
 * sizes, the first and last names and the sort order, then feed each listed name back through
 * is_keyword and is_builtin, which must keep keywords apart from functions and variables. Strings
 * that only come close must fail both. The merged completion list must hold each name once and
 * sorted, so that a binary search finds it.
 */
#include "gml/vocabulary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace tessavo::gml;

namespace {

// Positions where a list stops being in byte order.
std::size_t order_breaks(std::span<const std::string_view> words)
{
    std::size_t breaks = 0;
    // The comparison is strict, so a repeated word counts as a break just as a wrong order does:
    // a, b, b, a gives 2.
    for (std::size_t i = 1; i < words.size(); ++i)
        breaks += !(words[i - 1] < words[i]);
    return breaks;
}

TEST(Vocabulary, SetsHaveTheirSizesAndOrder)
{
    EXPECT_EQ(gml_keywords().size(), 32u);
    EXPECT_EQ(gml_functions().size(), 1244u);
    EXPECT_EQ(gml_variables().size(), 441u);
    EXPECT_EQ(gml_keywords().front(), "if");
    EXPECT_EQ(gml_keywords().back(), "mod");
    EXPECT_EQ(gml_functions().front(), "MCI_command");
    EXPECT_EQ(gml_functions().back(), "window_views_mouse_set");
    EXPECT_EQ(order_breaks(gml_functions()), 0u);
    // Globals, instance variables and constants: three sorted runs.
    EXPECT_EQ(order_breaks(gml_variables()), 2u);
    // Indexes 106 and 107 stand on the two sides of a break, since "working_directory" does not
    // sort before "alarm".
    EXPECT_EQ(gml_variables()[106], "working_directory");
    EXPECT_EQ(gml_variables()[107], "alarm");
    EXPECT_EQ(gml_variables()[158], "bm_add");
    EXPECT_EQ(gml_variables().back(), "vk_up");
}

TEST(Vocabulary, EveryNameIsFoundInItsSet)
{
    for (std::string_view word : gml_keywords()) {
        EXPECT_TRUE(is_keyword(word)) << word;
        EXPECT_FALSE(is_builtin(word)) << word;
    }
    for (auto set : {gml_functions(), gml_variables()}) {
        for (std::string_view word : set) {
            EXPECT_TRUE(is_builtin(word)) << word;
            EXPECT_FALSE(is_keyword(word)) << word;
        }
    }
}

TEST(Vocabulary, MembershipIsExact)
{
    const char *const strangers[] = {
        "",      "Draw_text", "draw_tex", "draw_text_", "IF",         "If",  "mci_command",
        "c_Red", "x_",        "speed2",   "vk_f13",     "argument16", "iff",
    };
    for (const char *word : strangers) {
        EXPECT_FALSE(is_keyword(word)) << word;
        EXPECT_FALSE(is_builtin(word)) << word;
    }
    // The explicit length makes the NUL part of the view, six bytes in all, so a lookup that
    // stopped at the NUL would wrongly accept it.
    EXPECT_FALSE(is_builtin(std::string_view("speed\0", 6)));
    EXPECT_FALSE(is_builtin(std::string_view("draw_text\0", 10)));
    EXPECT_TRUE(is_builtin("path_scale")) << "a function and an instance variable";
    EXPECT_TRUE(is_builtin("true"));
    EXPECT_TRUE(is_keyword("globalvar"));
}

TEST(Vocabulary, CompletionWordsAreEveryNameOnceInOrder)
{
    const std::vector<std::string_view> &words = completion_words();
    EXPECT_EQ(words.size(), 32u + 1244u + 441u - 1u) << "path_scale is in two sets";
    EXPECT_TRUE(std::ranges::is_sorted(words));
    EXPECT_EQ(std::ranges::adjacent_find(words), words.end());
    for (auto set : {gml_keywords(), gml_functions(), gml_variables()})
        for (std::string_view word : set)
            EXPECT_TRUE(std::ranges::binary_search(words, word)) << word;
}

} // namespace
