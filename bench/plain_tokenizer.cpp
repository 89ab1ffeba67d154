/*
 * Splits text into tokens in a single forward scan, choosing the kind from the first byte, or the
 * first two for comments, and adding to the counts in the tally it returns.
 */
#include "plain_tokenizer.h"

namespace tessavo::bench {

namespace {

inline bool is_letter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
inline bool is_digit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

TokenTally tokenize_plain(std::string_view text)
{
    TokenTally tally;
    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        const std::size_t start = i;
        if (is_letter(c)) {
            while (i < n && (is_letter(s[i]) || is_digit(s[i])))
                ++i;
            ++tally.words;
            tally.word_bytes += i - start;
        } else if (is_digit(c) || c == '$') {
            // Only digits may follow, so "$1F" counts as the number "$1" and the word "F".
            ++i;
            while (i < n && is_digit(s[i]))
                ++i;
            ++tally.numbers;
        } else if (c == '"' || c == '\'') {
            ++i;
            // An unclosed string ends before the newline, which is then counted among the others.
            while (i < n && s[i] != c && s[i] != '\n')
                ++i;
            if (i < n && s[i] == c)
                ++i;
            ++tally.strings;
            tally.string_bytes += i - start;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            while (i < n && s[i] != '\n')
                ++i;
            ++tally.comments;
            tally.comment_bytes += i - start;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            i += 2;
            while (i < n && !(s[i] == '*' && i + 1 < n && s[i + 1] == '/'))
                ++i;
            i = i < n ? i + 2 : n;
            ++tally.comments;
            tally.comment_bytes += i - start;
        } else {
            ++i;
            ++tally.others;
        }
    }
    return tally;
}

} // namespace tessavo::bench
