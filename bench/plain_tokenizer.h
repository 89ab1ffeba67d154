#pragma once

#include <cstddef>
#include <string_view>

namespace tessavo::bench {

// What the plain tokenizer found: tokens and their bytes per kind.
struct TokenTally
{
    std::size_t words = 0, numbers = 0, strings = 0, comments = 0, others = 0;
    std::size_t word_bytes = 0, string_bytes = 0, comment_bytes = 0;
};

// The yardstick for the lexer: one pass over the whole text that splits it into words, numbers,
// strings, comments and other characters, as a simple hand-written tokenizer would, but with no
// vocabulary, no bracket tracking and no per-byte output.
TokenTally tokenize_plain(std::string_view text);

} // namespace tessavo::bench
