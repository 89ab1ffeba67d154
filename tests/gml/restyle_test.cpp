#include "gml/lexer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace tessavo::gml;

namespace {

// A styled document kept as the editor keeps it: per line its styles and its end state.
struct StyledDocument
{
    std::vector<std::string> lines;
    std::vector<std::vector<Style>> styles;
    std::vector<LineState> end_states;

    void style_line(std::size_t index)
    {
        const LineState start = index == 0 ? DOCUMENT_START : end_states[index - 1];
        styles[index].resize(lines[index].size());
        end_states[index] = lex_line(lines[index], start, styles[index].data()).end_state;
    }

    static StyledDocument styled(std::vector<std::string> lines)
    {
        StyledDocument document{std::move(lines), {}, {}};
        document.styles.resize(document.lines.size());
        document.end_states.resize(document.lines.size());
        for (std::size_t i = 0; i < document.lines.size(); ++i)
            document.style_line(i);
        return document;
    }

    // Replaces `removed` lines at `first` by `inserted` and restyles as the editor does: from the
    // first changed line on, stopping at the first untouched line whose end state is what it was.
    // Returns the number of lines lexed.
    std::size_t edit(std::size_t first, std::size_t removed,
                     const std::vector<std::string> &inserted)
    {
        lines.erase(lines.begin() + first, lines.begin() + first + removed);
        lines.insert(lines.begin() + first, inserted.begin(), inserted.end());
        styles.erase(styles.begin() + first, styles.begin() + first + removed);
        styles.insert(styles.begin() + first, inserted.size(), {});
        end_states.erase(end_states.begin() + first, end_states.begin() + first + removed);
        end_states.insert(end_states.begin() + first, inserted.size(), DOCUMENT_START);

        std::size_t lexed = 0;
        for (std::size_t i = first; i < lines.size(); ++i) {
            const LineState before = end_states[i];
            style_line(i);
            ++lexed;
            if (i >= first + inserted.size() && end_states[i] == before)
                break;
        }
        return lexed;
    }
};

std::string random_line(std::mt19937 &random)
{
    static const char *const pieces[] = {
        "(",  ")", "[", "]",         "{",  "}",  "/*", "*/", "//",       "'",
        "\"", " ", "x", "draw_text", "if", "12", "$",  ";",  "\xC3\xA9",
    };
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 8);
    std::string line;
    for (int k = length(random); k > 0; --k)
        line += pieces[pick(random)];
    return line;
}

TEST(Restyle, FromTheChangedLineEqualsAFullRestyle)
{
    std::mt19937 random(42);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> lines(std::uniform_int_distribution<int>(1, 40)(random));
        for (std::string &line : lines)
            line = random_line(random);
        StyledDocument document = StyledDocument::styled(lines);
        for (int edit = 0; edit < 20; ++edit) {
            const std::size_t first =
                std::uniform_int_distribution<std::size_t>(0, document.lines.size())(random);
            const std::size_t removed = std::uniform_int_distribution<std::size_t>(
                0, std::min<std::size_t>(3, document.lines.size() - first))(random);
            std::vector<std::string> inserted(std::uniform_int_distribution<int>(0, 3)(random));
            for (std::string &line : inserted)
                line = random_line(random);
            document.edit(first, removed, inserted);

            const StyledDocument full = StyledDocument::styled(document.lines);
            ASSERT_EQ(document.end_states, full.end_states) << "round " << round;
            ASSERT_EQ(document.styles, full.styles) << "round " << round;
        }
    }
}

TEST(Restyle, StopsRightAfterAnEditThatKeepsTheState)
{
    StyledDocument document = StyledDocument::styled(
        {"with (other) {", "    if (x[1] > 2) {", "        y = 3;", "    }", "}", "z = 4;"});
    // Restyling covers the edited line and the next one, whose unchanged end state shows that
    // nothing further changed. The same open brackets reached by another route must give the
    // same state for that.
    EXPECT_EQ(document.edit(1, 1, {"    if ([x][1] > (2)) { /* */"}), 2u);
    EXPECT_EQ(document.edit(2, 1, {"        y = 3; // {"}), 2u);
    // Opening a comment changes every following state, so every following line is restyled.
    EXPECT_EQ(document.edit(2, 1, {"        y = 3; /*"}), 4u);
}

} // namespace
