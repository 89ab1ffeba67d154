// The syntax check on real classic GML (tests/data/corpus): no false error on the scripts as they
// are, and each small slip a user makes (a bracket removed, an operand removed) is reported; a
// parenthesis, a square bracket or an operand on the line of the slip or of the bracket it left
// without a partner. (A missing brace shows only where the braces stop adding up, possibly many
// lines further on, as in any C-like language.)

#include "gml/lexer.h"
#include "gml/parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace tessavo::gml;

namespace {

struct Source
{
    std::string name, text;
};

std::vector<Source> corpus()
{
    std::vector<Source> files;
    for (const auto &entry : std::filesystem::directory_iterator(TESSAVO_GML_CORPUS))
        if (entry.path().extension() == ".gml") {
            std::ifstream in(entry.path(), std::ios::binary);
            files.push_back({entry.path().filename().string(),
                             std::string(std::istreambuf_iterator<char>(in), {})});
        }
    std::sort(files.begin(), files.end(),
              [](const Source &a, const Source &b) { return a.name < b.name; });
    return files;
}

// One style per byte, as the editor colours the text: tells code from strings and comments.
std::vector<Style> styles_of(const std::string &text)
{
    std::vector<Style> styles(text.size());
    LineState state = DOCUMENT_START;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        state = lex_line(std::string_view(text).substr(begin, end - begin), state,
                         styles.data() + begin)
                    .end_state;
        begin = end + 1;
    }
    return styles;
}

int line_of(const std::string &text, std::size_t offset)
{
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

bool is_bracket_style(Style s)
{
    return s == INK_PAR0 || s == INK_PAR1 || s == INK_PAR2 || s == INK_PAR3 || s == INK_ERROR;
}

struct Mutation
{
    std::size_t offset, length;
    int line;         // the line of the slip
    int partner_line; // a bracket's partner's line; 0 for an operand
    bool brace;       // a missing brace can only be noticed where the braces stop adding up
};

std::vector<Mutation> mutations(const std::string &text)
{
    const std::vector<Style> styles = styles_of(text);
    std::vector<Mutation> out;
    // Brackets outside strings and comments, with their partners.
    std::vector<std::size_t> open;
    std::vector<std::size_t> partner(text.size(), std::string::npos);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!is_bracket_style(styles[i]))
            continue;
        if (text[i] == '(' || text[i] == '[' || text[i] == '{') {
            open.push_back(i);
        } else if (!open.empty()) {
            partner[i] = open.back();
            partner[open.back()] = i;
            open.pop_back();
        }
    }
    for (std::size_t i = 0; i < text.size(); ++i)
        if (is_bracket_style(styles[i]) && partner[i] != std::string::npos)
            out.push_back({i, 1, line_of(text, i), line_of(text, partner[i]),
                           text[i] == '{' || text[i] == '}'});
    // Operands right after an operator and before ; ) , or ]. (At a line's end without a
    // semicolon the next line would become the operand: "hsp = \njump = 4" is valid GML.)
    const std::string operators = "=+-*/<>&|";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool word_start =
            (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_' ||
             text[i] == '$') &&
            (i == 0 || (!std::isalnum(static_cast<unsigned char>(text[i - 1])) &&
                        text[i - 1] != '_' && text[i - 1] != '$'));
        if (!word_start || styles[i] == INK_GML_COMMENT || styles[i] == INK_GML_KEYWORD)
            continue;
        std::size_t before = i;
        while (before > 0 && text[before - 1] == ' ')
            --before;
        if (before == 0 || operators.find(text[before - 1]) == std::string::npos)
            continue;
        std::size_t end = i;
        while (end < text.size() &&
               (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
            ++end;
        if (end < text.size() && std::string_view(";),]").find(text[end]) == std::string::npos)
            continue;
        out.push_back({i, end - i, line_of(text, i), 0, false});
    }
    return out;
}

TEST(Corpus, AcceptedWithoutASingleError)
{
    const auto files = corpus();
    ASSERT_GE(files.size(), 4u);
    for (const Source &file : files)
        for (const Diagnostic &d : check_gml(file.text))
            ADD_FAILURE() << file.name << ":" << d.line << ":" << d.column << ": " << d.message;
}

TEST(Corpus, EveryMutationIsReportedOnItsLine)
{
    int count = 0, braces = 0;
    for (const Source &file : corpus()) {
        for (const Mutation &m : mutations(file.text)) {
            std::string mutated = file.text;
            mutated.erase(m.offset, m.length);
            const auto found = check_gml(mutated);
            const std::string where = file.name + ":" + std::to_string(m.line) + " without '" +
                                      file.text.substr(m.offset, m.length) + "'";
            ++count;
            if (found.empty()) {
                ADD_FAILURE() << where << ": no error";
                continue;
            }
            if (m.brace) {
                ++braces;
                continue;
            }
            const Diagnostic &first = found.front();
            const bool on_its_line =
                first.line == m.line || (m.partner_line && first.line == m.partner_line) ||
                first.message.find("line " + std::to_string(m.line)) != std::string::npos ||
                (m.partner_line &&
                 first.message.find("line " + std::to_string(m.partner_line)) != std::string::npos);
            EXPECT_TRUE(on_its_line)
                << where << ": " << first.line << ":" << first.column << ": " << first.message;
        }
    }
    EXPECT_GT(count, 300);
    EXPECT_GT(braces, 0);
}

} // namespace
