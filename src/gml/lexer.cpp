#include "lexer.h"
#include "wordtable.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

namespace tessavo::gml {

namespace {

// What a byte can start. Everything that is not ASCII is C_OTHER, so all bytes of a multi-byte
// character outside strings and comments get the same style.
enum CharClass : unsigned char
{
    C_OTHER,
    C_WORD,
    C_NUMBER,
    C_QUOTE,
    C_SLASH,
    C_OPEN,
    C_CLOSE
};

enum BracketKind : unsigned char
{
    PAREN,
    SQUARE,
    BRACE,
    NO_BRACKET
};

struct CharTables
{
    CharClass start[256]{};
    bool word_char[256]{};
    bool digit[256]{};
    BracketKind bracket[256]{};
};

constexpr CharTables make_char_tables()
{
    CharTables t;
    for (int c = 0; c < 256; ++c)
        t.bracket[c] = NO_BRACKET;
    for (int c = 'a'; c <= 'z'; ++c)
        t.start[c] = t.start[c - 'a' + 'A'] = C_WORD;
    t.start['_'] = C_WORD;
    for (int c = '0'; c <= '9'; ++c) {
        t.start[c] = C_NUMBER;
        t.digit[c] = true;
    }
    t.start['$'] = C_NUMBER;
    for (int c = 0; c < 256; ++c)
        t.word_char[c] = t.start[c] == C_WORD || t.digit[c];
    t.start['"'] = t.start['\''] = C_QUOTE;
    t.start['/'] = C_SLASH;
    t.start['('] = t.start['['] = t.start['{'] = C_OPEN;
    t.start[')'] = t.start[']'] = t.start['}'] = C_CLOSE;
    t.bracket['('] = t.bracket[')'] = PAREN;
    t.bracket['['] = t.bracket[']'] = SQUARE;
    t.bracket['{'] = t.bracket['}'] = BRACE;
    return t;
}

constexpr CharTables chars = make_char_tables();

constexpr LineState comment_flag = 1u << 31;

// One interned stack of expected closers: its top and the rest (parent). The depth of each
// bracket kind equals the number of its closers on the stack; only the depth modulo 4 matters for
// the ink, so the node keeps those three residues, two bits each.
struct StackNode
{
    std::uint32_t parent = 0;
    BracketKind top = NO_BRACKET;
    unsigned char depth_mods = 0;
    // How many braces the stack holds, for folding (saturates; fold levels stop far below).
    std::uint16_t brace_depth = 0;
    std::atomic<std::uint32_t> child[3] = {0, 0, 0};

    int depth_mod(BracketKind kind) const { return (depth_mods >> (2 * kind)) & 3; }
};

// The process-wide trie of stacks; node 0 is the empty stack. Nodes live in fixed chunks that
// never move, so lookups need no lock; only creating a node takes the mutex.
class StackTable
{
public:
    static constexpr std::uint32_t chunk_bits = 16;
    static constexpr std::uint32_t chunk_size = 1u << chunk_bits;
    static constexpr std::uint32_t max_chunks = 64; // 4 Mi nodes, about 80 MB at most

    StackTable()
    {
        std::lock_guard lock(mutex_);
        allocate_chunk(0);
        count_ = 1;
        // The empty stack's children must exist so that a full table can always fall back to them.
        for (BracketKind kind : {PAREN, SQUARE, BRACE})
            create_locked(0, kind);
    }

    const StackNode &node(std::uint32_t id) const
    {
        return chunks_[id >> chunk_bits].load(std::memory_order_acquire)[id & (chunk_size - 1)];
    }

    std::uint32_t push(std::uint32_t id, BracketKind kind)
    {
        std::uint32_t child = node(id).child[kind].load(std::memory_order_acquire);
        if (child != 0)
            return child;
        std::lock_guard lock(mutex_);
        return create_locked(id, kind);
    }

private:
    std::uint32_t create_locked(std::uint32_t parent, BracketKind kind)
    {
        std::atomic<std::uint32_t> &slot = mutable_node(parent).child[kind];
        if (std::uint32_t existing = slot.load(std::memory_order_relaxed))
            return existing;
        if (count_ == chunk_size * max_chunks) {
            // Full: clear the stack, as an unmatched closer would, and push onto the empty one.
            return node(0).child[kind].load(std::memory_order_relaxed);
        }
        std::uint32_t id = count_++;
        if ((id & (chunk_size - 1)) == 0)
            allocate_chunk(id >> chunk_bits);
        StackNode &created = mutable_node(id);
        const StackNode &below = node(parent);
        int depth_mod = (below.depth_mod(kind) + 1) & 3;
        created.parent = parent;
        created.top = kind;
        created.depth_mods = static_cast<unsigned char>((below.depth_mods & ~(3 << (2 * kind))) |
                                                        (depth_mod << (2 * kind)));
        created.brace_depth = static_cast<std::uint16_t>(
            below.brace_depth + (kind == BRACE && below.brace_depth < UINT16_MAX));
        slot.store(id, std::memory_order_release);
        return id;
    }

    StackNode &mutable_node(std::uint32_t id)
    {
        return chunks_[id >> chunk_bits].load(std::memory_order_relaxed)[id & (chunk_size - 1)];
    }

    void allocate_chunk(std::uint32_t index)
    {
        owned_[index] = std::make_unique<StackNode[]>(chunk_size);
        chunks_[index].store(owned_[index].get(), std::memory_order_release);
    }

    std::mutex mutex_;
    std::uint32_t count_ = 0;
    std::unique_ptr<StackNode[]> owned_[max_chunks];
    std::atomic<StackNode *> chunks_[max_chunks] = {};
};

StackTable &stack_table()
{
    static StackTable table;
    return table;
}

constexpr std::size_t not_found = static_cast<std::size_t>(-1);

// The index just past the "*/" at or after `from`, or not_found.
std::size_t comment_close(const unsigned char *s, std::size_t from, std::size_t n)
{
    while (from + 1 < n) {
        const void *star = std::memchr(s + from, '*', n - 1 - from);
        if (star == nullptr)
            return not_found;
        std::size_t at = static_cast<const unsigned char *>(star) - s;
        if (s[at + 1] == '/')
            return at + 2;
        from = at + 1;
    }
    return not_found;
}

// Most runs are a few bytes long: overlapping fixed-size stores beat a call to memset there.
inline void paint(Style *styles, std::size_t from, std::size_t to, Style style)
{
    auto *p = reinterpret_cast<unsigned char *>(styles + from);
    const std::size_t length = to - from;
    if (length > 32) {
        std::memset(p, style, length);
    } else if (length >= 8) {
        const std::uint64_t bytes = 0x0101010101010101ull * style;
        for (std::size_t k = 0; k + 8 <= length; k += 8)
            std::memcpy(p + k, &bytes, 8);
        std::memcpy(p + length - 8, &bytes, 8);
    } else if (length >= 4) {
        const std::uint32_t bytes = 0x01010101u * style;
        std::memcpy(p, &bytes, 4);
        std::memcpy(p + length - 4, &bytes, 4);
    } else if (length > 0) {
        p[0] = p[length / 2] = p[length - 1] = style;
    }
}

inline Style bracket_ink(int depth_mod)
{
    return static_cast<Style>(INK_PAR0 + depth_mod);
}

} // namespace

const char *style_name(Style style)
{
    static constexpr const char *names[STYLE_COUNT] = {
        "INK_NORMAL", "INK_GML_KEYWORD", "INK_GML_LITERAL", "INK_GML_COMMENT", "INK_GML_BUILTIN",
        "INK_PAR0",   "INK_PAR1",        "INK_PAR2",        "INK_PAR3",        "INK_ERROR",
    };
    return style < STYLE_COUNT ? names[style] : nullptr;
}

bool in_block_comment(LineState state)
{
    return (state & comment_flag) != 0;
}

int brace_depth(LineState state)
{
    return stack_table().node(state & ~comment_flag).brace_depth;
}

LineResult lex_line(std::string_view line, LineState start, Style *styles)
{
    const auto *s = reinterpret_cast<const unsigned char *>(line.data());
    const std::size_t n = line.size();
    StackTable &stacks = stack_table();
    const detail::WordTable &words = detail::word_table();
    std::uint32_t stack = start & ~comment_flag;
    bool comment = (start & comment_flag) != 0;
    int paper_break = -1;
    std::size_t i = 0;

    if (comment) {
        std::size_t end = comment_close(s, 0, n);
        if (end == not_found) {
            paint(styles, 0, n, INK_GML_COMMENT);
            return {start, paper_break};
        }
        paint(styles, 0, end, INK_GML_COMMENT);
        comment = false;
        i = end;
    }

    while (i < n) {
        const unsigned char c = s[i];
        switch (chars.start[c]) {
        case C_OTHER: {
            std::size_t j = i + 1;
            while (j < n && chars.start[s[j]] == C_OTHER)
                ++j;
            paint(styles, i, j, INK_NORMAL);
            i = j;
            break;
        }
        case C_WORD: {
            std::size_t j = i + 1;
            while (j < n && chars.word_char[s[j]])
                ++j;
            paint(styles, i, j, detail::word_style(words, line.data() + i, j - i));
            i = j;
            break;
        }
        case C_NUMBER: {
            std::size_t j = i + 1;
            while (j < n && chars.digit[s[j]])
                ++j;
            paint(styles, i, j, INK_GML_LITERAL);
            i = j;
            break;
        }
        case C_QUOTE: {
            // No escapes: the string ends at the next quote of the same kind, or with the line.
            const void *close = i + 1 < n ? std::memchr(s + i + 1, c, n - i - 1) : nullptr;
            std::size_t j = close ? static_cast<const unsigned char *>(close) - s + 1 : n;
            paint(styles, i, j, INK_GML_LITERAL);
            i = j;
            break;
        }
        case C_SLASH: {
            if (i + 1 < n && s[i + 1] == '/') {
                paint(styles, i, n, INK_GML_COMMENT);
                i = n;
            } else if (i + 1 < n && s[i + 1] == '*') {
                std::size_t end = comment_close(s, i + 2, n);
                if (end == not_found) {
                    paint(styles, i, n, INK_GML_COMMENT);
                    comment = true;
                    i = n;
                } else {
                    paint(styles, i, end, INK_GML_COMMENT);
                    i = end;
                }
            } else {
                styles[i++] = INK_NORMAL;
            }
            break;
        }
        case C_OPEN: {
            const BracketKind kind = chars.bracket[c];
            styles[i] = bracket_ink(stacks.node(stack).depth_mod(kind));
            stack = stacks.push(stack, kind);
            if (kind == BRACE && paper_break < 0)
                paper_break = static_cast<int>(i + 1);
            ++i;
            break;
        }
        case C_CLOSE: {
            const BracketKind kind = chars.bracket[c];
            const StackNode &top = stacks.node(stack);
            if (stack != 0 && top.top == kind) {
                stack = top.parent;
                styles[i] = bracket_ink(stacks.node(stack).depth_mod(kind));
            } else if (stack == 0 && kind == BRACE) {
                // A stray "}" with nothing open takes the level-0 ink and changes nothing.
                styles[i] = INK_PAR0;
            } else {
                // Matches nothing: the whole bracket state is cleared so that one stray closer
                // does not colour the rest of the document. Only in the line's first byte is it
                // drawn as a plain level-0 bracket instead of an error.
                styles[i] = i == 0 ? INK_PAR0 : INK_ERROR;
                stack = 0;
            }
            ++i;
            break;
        }
        }
    }
    return {stack | (comment ? comment_flag : 0), paper_break};
}

} // namespace tessavo::gml
