#include "vocabulary.h"
#include "wordtable.h"

#include <algorithm>

namespace tessavo::gml {

namespace {

constexpr std::string_view keywords[] = {
#include "keywords.inc"
};
constexpr std::string_view functions[] = {
#include "functions.inc"
};
constexpr std::string_view variables[] = {
#include "variables.inc"
};

detail::WordTable build_table()
{
    detail::WordTable table{};
    auto add = [&table](std::string_view word, Style style) {
        const std::uint32_t hash = detail::word_hash(word.data(), word.size());
        for (std::size_t slot = hash & (detail::WordTable::slot_count - 1);;
             slot = (slot + 1) & (detail::WordTable::slot_count - 1)) {
            detail::WordEntry &entry = table.slots[slot];
            if (entry.length == 0) {
                entry = {word.data(), hash, static_cast<std::uint8_t>(word.size()), style};
                return;
            }
            // A name in two sets keeps its first, stronger style (keywords go in first).
            if (entry.hash == hash && std::string_view(entry.text, entry.length) == word)
                return;
        }
    };
    for (std::string_view word : keywords)
        add(word, INK_GML_KEYWORD);
    for (std::string_view word : functions)
        add(word, INK_GML_BUILTIN);
    for (std::string_view word : variables)
        add(word, INK_GML_BUILTIN);
    return table;
}

Style lookup(std::string_view word)
{
    return detail::word_style(detail::word_table(), word.data(), word.size());
}

} // namespace

const detail::WordTable &detail::word_table()
{
    static const WordTable table = build_table();
    return table;
}

std::span<const std::string_view> gml_keywords()
{
    return keywords;
}
std::span<const std::string_view> gml_functions()
{
    return functions;
}
std::span<const std::string_view> gml_variables()
{
    return variables;
}

bool is_keyword(std::string_view word)
{
    return lookup(word) == INK_GML_KEYWORD;
}
// The keyword and built-in sets are disjoint, so one lookup answers both questions.
bool is_builtin(std::string_view word)
{
    return lookup(word) == INK_GML_BUILTIN;
}

const std::vector<std::string_view> &completion_words()
{
    static const std::vector<std::string_view> words = [] {
        std::vector<std::string_view> all;
        all.reserve(std::size(keywords) + std::size(functions) + std::size(variables));
        for (auto set : {gml_keywords(), gml_functions(), gml_variables()})
            for (std::string_view word : set)
                all.push_back(word);
        std::ranges::sort(all);
        all.erase(std::unique(all.begin(), all.end()), all.end());
        return all;
    }();
    return words;
}

} // namespace tessavo::gml
