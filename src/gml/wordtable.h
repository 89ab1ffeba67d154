#pragma once

#include "lexer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The lexer's view of the vocabulary: an open-addressing hash table built once, probed with a hash
// the lexer accumulates while it scans a word, so a lookup builds no string.
namespace tessavo::gml::detail {

inline constexpr std::uint32_t word_hash_seed = 2166136261u;
inline std::uint32_t word_hash_step(std::uint32_t hash, unsigned char c)
{
    return (hash ^ c) * 16777619u;
}

struct WordEntry
{
    const char *text;
    std::uint32_t hash;
    std::uint8_t length; // 0 marks an empty slot
    Style style;
};

struct WordTable
{
    static constexpr std::size_t slot_count = 4096; // more than twice the vocabulary
    static constexpr std::size_t max_length = 63;
    WordEntry slots[slot_count];
};

const WordTable &word_table();

// The style of the word text[0..length) with the given hash: keyword, built-in or INK_NORMAL.
inline Style word_style(const WordTable &table, const char *text, std::size_t length,
                        std::uint32_t hash)
{
    if (length > WordTable::max_length)
        return INK_NORMAL;
    for (std::size_t slot = hash & (WordTable::slot_count - 1);;
         slot = (slot + 1) & (WordTable::slot_count - 1)) {
        const WordEntry &entry = table.slots[slot];
        if (entry.length == 0)
            return INK_NORMAL;
        if (entry.hash == hash && entry.length == length &&
            std::memcmp(entry.text, text, length) == 0)
            return entry.style;
    }
}

} // namespace tessavo::gml::detail
