// The formatter. The check's tokenizer cuts the text into tokens; a walk over them that follows
// the check's grammar (statements.cpp, expressions.cpp) gives each token its place: whether it
// opens a line, at which level, and what it is to its neighbours (a binary operator, a call's
// parenthesis...). The text is then written again token by token, the gaps between them made of
// their comments and of blanks and line breaks from those places.
//
// The walk accepts exactly what the check accepts: where the check would stop with a syntax
// error, the walk stops at the statement it is in, and from there the text is copied as it was.
// Line breaks inside a statement are kept (the user's; the check reads some of them, such as the
// one before a "++" that begins a statement), and none is made there: only where a statement, a
// block or a case begins.

#include "format.h"
#include "parsing.h"
#include "tokens.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tessavo::gml {

namespace {

using detail::Lexer;
using detail::T;
using detail::Token;

constexpr std::size_t npos = static_cast<std::size_t>(-1);

// What the gap before a token becomes.
enum class Gap : unsigned char
{
    Keep,  // inside a statement: the line breaks that were there, nothing else
    Break, // the token opens a line
    Join,  // the token goes on the line before, unless a comment keeps it off
};

// What a token is to its neighbours, where its kind alone does not say.
enum class Role : unsigned char
{
    None,
    Binary,    // an operator between two values, assignments too
    Unary,     // -x, !x, ~x, not x
    CallParen, // the "(" of a call
    Index,     // the "[" of an index
    PreIncr,   // ++x
    PostIncr,  // x++
    Accessor,  // the | ? # @ of list[| i]
    CaseColon, // the ":" of a case label
};

struct Item
{
    T kind;
    Gap gap = Gap::Keep;
    Role role = Role::None;
    bool line_first : 1;
    bool semicolon_after : 1 = false; // add_semicolons: a ";" goes behind
    bool respell : 1 = false;         // write_braces: a begin or end written as { or }
    // The indentation of the line, should the token open one (the nesting the check allows
    // keeps it far below the limit).
    std::int32_t level = 0;
    // 32 bits, so that the tokens of a large text take less memory to walk (format_gml leaves
    // a text of 4 GiB or more as it is).
    std::uint32_t offset;
    std::uint32_t length;
    std::size_t end() const { return std::size_t(offset) + length; }
};

struct LexErrors final : detail::Reporter
{
    std::size_t count = 0;
    void report(std::size_t, std::size_t, std::string) override { ++count; }
};

struct Failure
{
};

// The walk over the tokens, as the check's parser walks them.
class Layout
{
public:
    Layout(std::string_view text, std::vector<Item> &items, std::size_t bad,
           const FormatOptions &options)
        : text_(text), t_(items), bad_(bad), options_(options)
    {}

    bool failed() const { return failed_; }

    // The index of the first token left as written; the End token's when everything parsed.
    std::size_t run()
    {
        try {
            check_bad();
            for (;;) {
                statements(0, false, false);
                if (kind() != T::Define)
                    break;
                mark(Gap::Break, 0);
                advance();
            }
            return t_.size() - 1;
        } catch (const Failure &) {
            failed_ = true;
            return stop_;
        }
    }

private:
    Item &cur() { return t_[i_]; }
    T kind() const { return t_[i_].kind; }
    static bool closes_block(T k) { return k == T::RBrace || k == T::KwEnd; }
    static bool opens_block(T k) { return k == T::LBrace || k == T::KwBegin; }
    Gap brace_gap() const { return options_.braces_own_line ? Gap::Break : Gap::Join; }

    void check_bad()
    {
        if (i_ == bad_)
            fail();
    }

    void advance()
    {
        Item &item = t_[i_];
        if (item.gap == Gap::Keep)
            item.level = cont_;
        ++i_;
        check_bad();
    }

    void mark(Gap gap, int level)
    {
        cur().gap = gap;
        cur().level = level;
    }

    void role(Role r) { cur().role = r; }

    void respell()
    {
        if (options_.write_braces && (kind() == T::KwBegin || kind() == T::KwEnd))
            cur().respell = true;
    }

    // A syntax error in the statement being read: it and what follows stay as written.
    [[noreturn]] void fail()
    {
        stop_ = stmt_start_;
        throw Failure();
    }
    // A block left open at the end: everything before it is laid out.
    [[noreturn]] void fail_here()
    {
        stop_ = i_;
        throw Failure();
    }

    void expect(T k)
    {
        if (kind() != k)
            fail();
    }

    struct Deeper
    {
        Layout &l;
        explicit Deeper(Layout &layout) : l(layout)
        {
            if (++l.depth_ > detail::max_depth)
                l.fail();
        }
        ~Deeper() { --l.depth_; }
        Deeper(const Deeper &) = delete;
        Deeper &operator=(const Deeper &) = delete;
    };

    // --- statements ------------------------------------------------------------------------------

    void statements(int level, bool in_block, bool in_switch)
    {
        while (kind() != T::End && kind() != T::Define && !(in_block && closes_block(kind()))) {
            if (in_switch && (kind() == T::KwCase || kind() == T::KwDefault))
                case_label(level - 1);
            else
                statement(level, Gap::Break);
        }
    }

    // A statement at `level`, its first token's gap `first`.
    void statement(int level, Gap first)
    {
        Deeper deeper(*this);
        const std::size_t saved_start = stmt_start_;
        const int saved_cont = cont_;
        stmt_start_ = i_;
        cont_ = level + 1;
        mark(first, level);
        bool ends = true; // a ";" may follow
        switch (kind()) {
        case T::Semicolon:
            advance();
            ends = false;
            break;
        case T::LBrace:
        case T::KwBegin:
            block(level);
            ends = false;
            break;
        case T::KwIf:
            if_statement(level);
            ends = false;
            break;
        case T::KwWhile:
        case T::KwRepeat:
        case T::KwWith:
            advance();
            expression();
            body(level, false);
            ends = false;
            break;
        case T::KwDo:
            do_statement(level);
            break;
        case T::KwFor:
            for_statement(level);
            ends = false;
            break;
        case T::KwSwitch:
            switch_statement(level);
            ends = false;
            break;
        case T::KwVar:
        case T::KwGlobalvar:
            var_list();
            break;
        case T::KwBreak:
        case T::KwContinue:
        case T::KwExit:
            advance();
            break;
        case T::KwReturn:
            advance();
            if (detail::starts_expression(kind()))
                expression();
            break;
        case T::Name:
        case T::LParen:
        case T::PlusPlus:
        case T::MinusMinus:
            simple_statement();
            break;
        default:
            fail();
        }
        if (ends) {
            if (kind() == T::Semicolon) {
                mark(Gap::Join, level);
                advance();
            } else if (options_.add_semicolons) {
                t_[i_ - 1].semicolon_after = true;
            }
        }
        stmt_start_ = saved_start;
        cont_ = saved_cont;
    }

    // A block: its braces at `level`, its statements one further in. The "{" of a block that is
    // a statement's body goes where the brace style says; that of a block on its own was marked
    // as a statement.
    void block(int level)
    {
        respell();
        advance();
        statements(level + 1, true, false);
        if (!closes_block(kind()))
            fail_here();
        mark(Gap::Break, level);
        respell();
        advance();
    }

    // The statement a keyword governs, whose keyword is at `level`; true when it is a block.
    bool body(int level, bool after_else)
    {
        if (kind() == T::End || kind() == T::Define || closes_block(kind()))
            fail();
        if (opens_block(kind())) {
            statement(level, brace_gap());
            return true;
        }
        if (after_else && kind() == T::KwIf) {
            statement(level, Gap::Join);
            return false;
        }
        statement(level + 1, Gap::Break);
        return false;
    }

    // "else", "until" behind a body: beside the "}" of a block when braces end lines.
    Gap after_body(bool was_block) const
    {
        return was_block && !options_.braces_own_line ? Gap::Join : Gap::Break;
    }

    void if_statement(int level)
    {
        advance();
        expression();
        if (kind() == T::KwThen)
            advance();
        const bool was_block = body(level, false);
        if (kind() == T::Semicolon && t_[i_ + 1].kind == T::KwElse) {
            mark(Gap::Join, level);
            advance();
        }
        if (kind() == T::KwElse) {
            mark(after_body(was_block), level);
            advance();
            body(level, true);
        }
    }

    void do_statement(int level)
    {
        advance();
        const bool was_block = body(level, false);
        expect(T::KwUntil);
        mark(after_body(was_block), level);
        advance();
        expression();
    }

    void for_statement(int level)
    {
        advance();
        expect(T::LParen);
        advance();
        if (kind() == T::KwVar)
            var_list();
        else if (kind() != T::Semicolon)
            simple_statement();
        expect(T::Semicolon);
        advance();
        expression();
        expect(T::Semicolon);
        advance();
        if (kind() != T::RParen)
            simple_statement();
        if (kind() == T::Semicolon && t_[i_ + 1].kind == T::RParen)
            advance();
        expect(T::RParen);
        advance();
        body(level, false);
    }

    // Case labels one level in, their statements two.
    void switch_statement(int level)
    {
        advance();
        expression();
        if (!opens_block(kind()))
            fail();
        mark(brace_gap(), level);
        respell();
        advance();
        statements(level + 2, true, true);
        if (!closes_block(kind()))
            fail_here();
        mark(Gap::Break, level);
        respell();
        advance();
    }

    void case_label(int level)
    {
        const std::size_t saved_start = stmt_start_;
        const int saved_cont = cont_;
        stmt_start_ = i_;
        cont_ = level + 1;
        mark(Gap::Break, level);
        const bool is_case = kind() == T::KwCase;
        advance();
        if (is_case)
            expression();
        expect(T::Colon);
        role(Role::CaseColon);
        advance();
        stmt_start_ = saved_start;
        cont_ = saved_cont;
    }

    void var_list()
    {
        const bool is_var = kind() == T::KwVar;
        advance();
        for (;;) {
            expect(T::Name);
            advance();
            if ((kind() == T::Assign || kind() == T::ColonAssign) && is_var) {
                role(Role::Binary);
                advance();
                expression();
            } else if (detail::is_assignment(kind())) {
                fail();
            }
            if (kind() != T::Comma)
                return;
            advance();
        }
    }

    void simple_statement()
    {
        if (kind() == T::PlusPlus || kind() == T::MinusMinus) {
            prefix_increment();
            return;
        }
        const detail::Shape shape = postfix();
        if (detail::is_assignment(kind())) {
            if (!detail::is_reference(shape))
                fail();
            role(Role::Binary);
            advance();
            expression();
            return;
        }
        if (kind() == T::PlusPlus || kind() == T::MinusMinus) {
            if (!detail::is_reference(shape))
                fail();
            role(Role::PostIncr);
            advance();
            return;
        }
        if (shape != detail::Shape::Call)
            fail();
    }

    // --- expressions -----------------------------------------------------------------------------

    void expression() { binary(1); }

    void binary(int min_precedence)
    {
        Deeper deeper(*this);
        unary();
        for (;;) {
            const int p = detail::precedence(kind());
            if (p < min_precedence)
                return;
            role(Role::Binary);
            advance();
            binary(p + 1);
        }
    }

    void unary()
    {
        switch (kind()) {
        case T::Minus:
        case T::Plus:
        case T::Bang:
        case T::Tilde:
        case T::KwNot: {
            role(Role::Unary);
            advance();
            Deeper deeper(*this);
            unary();
            return;
        }
        case T::PlusPlus:
        case T::MinusMinus:
            prefix_increment();
            return;
        default: {
            const detail::Shape shape = postfix();
            if ((kind() == T::PlusPlus || kind() == T::MinusMinus) && !cur().line_first &&
                detail::is_reference(shape)) {
                role(Role::PostIncr);
                advance();
            }
        }
        }
    }

    void prefix_increment()
    {
        role(Role::PreIncr);
        advance();
        if (!detail::is_reference(postfix()))
            fail();
    }

    detail::Shape postfix()
    {
        detail::Shape shape = primary();
        for (;;) {
            switch (kind()) {
            case T::Dot:
                advance();
                expect(T::Name);
                advance();
                shape = detail::Shape::Reference;
                break;
            case T::LBracket:
                index();
                if (shape != detail::Shape::Variable)
                    shape = detail::Shape::Reference;
                break;
            default:
                return shape;
            }
        }
    }

    bool accessor(const Item &open, std::string_view text) const
    {
        const Item &next = t_[i_];
        if (next.offset != open.end())
            return false;
        if (next.kind == T::Pipe)
            return true;
        if (next.kind != T::Bad || next.length != 1)
            return false;
        const char c = text[next.offset];
        return c == '?' || c == '#' || c == '@';
    }

    void index()
    {
        role(Role::Index);
        const std::size_t open = i_;
        advance();
        if (accessor(t_[open], text_)) {
            role(Role::Accessor);
            advance();
        }
        expression();
        if (kind() == T::Comma) {
            advance();
            expression();
            if (kind() == T::Comma)
                fail();
        }
        expect(T::RBracket);
        advance();
        if (kind() == T::LBracket && !cur().line_first)
            fail();
    }

    detail::Shape primary()
    {
        switch (kind()) {
        case T::Name:
            advance();
            if (kind() == T::LParen) {
                call();
                return detail::Shape::Call;
            }
            return detail::Shape::Variable;
        case T::Number:
        case T::String:
            advance();
            return detail::Shape::Value;
        case T::LParen: {
            Deeper deeper(*this);
            advance();
            expression();
            expect(T::RParen);
            advance();
            return detail::Shape::Value;
        }
        default:
            fail();
        }
    }

    void call()
    {
        role(Role::CallParen);
        advance();
        if (kind() == T::RParen) {
            advance();
            return;
        }
        for (;;) {
            expression();
            if (kind() == T::Comma) {
                advance();
                continue;
            }
            expect(T::RParen);
            advance();
            return;
        }
    }

    std::string_view text_;
    std::vector<Item> &t_;
    const std::size_t bad_;
    const FormatOptions &options_;
    std::size_t i_ = 0;
    std::size_t stmt_start_ = 0;
    std::size_t stop_ = 0;
    bool failed_ = false;
    int cont_ = 1;
    int depth_ = 0;
};

// The end of the comment that starts at g[p] in the gap g between two tokens (`before_token`) or
// behind the last one. A block comment left open ends where the lexer ends it: before the line
// end in front of a #define line (the only token that can follow it), or with the text.
std::size_t comment_end(std::string_view g, std::size_t p, bool before_token)
{
    if (p + 1 < g.size() && g[p + 1] == '/') {
        const std::size_t end = g.find('\n', p);
        return end == std::string_view::npos ? g.size() : end;
    }
    const std::size_t close = g.find("*/", p + 2);
    if (close != std::string_view::npos)
        return close + 2;
    const std::size_t line_end = before_token ? g.rfind('\n') : std::string_view::npos;
    return line_end == std::string_view::npos || line_end < p ? g.size() : line_end;
}

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim_end(std::string_view s)
{
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Whether two tokens written with nothing between them would be read as others ("- -x" as
// "--x", "1 .x" as "1." "x").
bool would_merge(std::string_view a, std::string_view b)
{
    auto safe = [](char c) {
        switch (c) {
        case '(':
        case ')':
        case '[':
        case ']':
        case '{':
        case '}':
        case ',':
        case ';':
        case '"':
        case '\'':
            return true;
        default:
            return false;
        }
    };
    if (safe(a.back()) || safe(b.front()))
        return false;
    char small[128];
    std::vector<char> large;
    char *both = small;
    if (a.size() + b.size() > sizeof small) {
        large.resize(a.size() + b.size());
        both = large.data();
    }
    std::memcpy(both, a.data(), a.size());
    std::memcpy(both + a.size(), b.data(), b.size());
    LexErrors errors;
    Lexer lexer(std::string_view(both, a.size() + b.size()), errors);
    const Token first = lexer.next();
    return first.offset != 0 || first.length != a.size();
}

// Whether a space goes between two tokens on one line.
bool spaced(const Item &a, const Item &b)
{
    switch (b.kind) {
    case T::Comma:
    case T::Semicolon:
    case T::RParen:
    case T::RBracket:
    case T::Dot:
        return false;
    default:
        break;
    }
    switch (a.kind) {
    case T::Dot:
    case T::LParen:
    case T::LBracket:
        return false;
    default:
        break;
    }
    switch (b.role) {
    case Role::CallParen:
    case Role::Index:
    case Role::PostIncr:
    case Role::CaseColon:
        return false;
    default:
        break;
    }
    if (a.role == Role::PreIncr)
        return false;
    if (a.role == Role::Unary && a.kind != T::KwNot)
        return false;
    return true;
}

class Writer
{
public:
    Writer(std::string_view text, std::vector<Item> &items, const FormatOptions &options,
           FormatRange range, std::size_t *caret)
        : text_(text), t_(items), options_(options), range_(range), caret_(caret),
          caret_in_(caret ? *caret : npos)
    {
        out_.reserve(text.size() + text.size() / 4 + 16);
        const bool tabs = options.indent_width <= 0;
        unit_.assign(tabs ? 1 : static_cast<std::size_t>(options.indent_width), tabs ? '\t' : ' ');
    }

    std::string write(std::size_t stop, bool failed)
    {
        std::size_t prev_end = 0;
        const Item *prev = nullptr;
        for (std::size_t i = 0; i + 1 < t_.size(); ++i) {
            const Item &item = t_[i];
            if (i == stop)
                break;
            const bool in_range = range_.from <= item.offset && item.offset < range_.to;
            if (!in_range) {
                copy(prev_end, item.offset);
            } else if (!prev && range_.from == 0) {
                gap(prev_end, item, nullptr, Start::Text);
            } else if (prev_end < range_.from) {
                // The range may start inside a comment: that one is kept whole.
                const std::size_t over = comment_over(prev_end, item.offset, range_.from);
                if (over != npos) {
                    copy(prev_end, over);
                    gap(over, item, prev, Start::Token);
                } else {
                    copy(prev_end, range_.from);
                    gap(range_.from, item, prev, Start::Line);
                }
            } else {
                gap(prev_end, item, prev, Start::Token);
            }
            token(item, in_range);
            prev_end = item.end();
            prev = &item;
        }
        const std::size_t end = text_.size();
        if (!failed && range_.from <= prev_end && end <= range_.to)
            tail(prev_end, prev != nullptr);
        else
            copy(prev_end, end);
        if (!placed_ && caret_in_ != npos && caret_in_ >= end)
            *caret_ = out_.size();
        return std::move(out_);
    }

private:
    enum class Start
    {
        Token, // the output is just behind a token, on its line
        Line,  // at the start of a line
        Text,  // at the start of the text
    };

    // The end of the comment of the gap [from, to) that `at` lies inside, or npos.
    std::size_t comment_over(std::size_t from, std::size_t to, std::size_t at) const
    {
        const std::string_view g = text_.substr(from, to - from);
        for (std::size_t p = 0; p < g.size() && from + p < at;) {
            if (g[p] != '/') {
                ++p;
                continue;
            }
            const std::size_t end = comment_end(g, p, true);
            if (from + end > at)
                return from + end;
            p = end;
        }
        return npos;
    }

    void copy(std::size_t from, std::size_t to)
    {
        if (caret_in_ >= from && caret_in_ < to)
            *caret_ = out_.size() + (caret_in_ - from);
        out_.append(text_.substr(from, to - from));
    }

    // The caret inside a comment of `length` bytes at `at` in the text stays where it was in it.
    void keep_caret_in(std::size_t at, std::size_t length)
    {
        if (placed_ || caret_in_ == npos || caret_in_ < at || caret_in_ > at + length)
            return;
        *caret_ = out_.size() + (caret_in_ - at);
        caret_gap_ = -1;
        placed_ = true;
    }

    void indent(int level)
    {
        const std::size_t want = unit_.size() * static_cast<std::size_t>(level);
        while (indents_.size() < want)
            indents_ += unit_;
        out_.append(indents_, 0, want);
    }

    void breaks(int count)
    {
        for (int i = 0; i < count; ++i)
            out_ += options_.line_end;
    }

    void token(const Item &item, bool in_range)
    {
        const std::size_t at = out_.size();
        std::string_view text = text_.substr(item.offset, item.length);
        if (in_range && item.respell)
            text = item.kind == T::KwBegin ? "{" : "}";
        else if (in_range && item.kind == T::Define)
            text = trim_end(text);
        out_.append(text);
        if (caret_in_ >= item.offset && caret_in_ <= item.end())
            *caret_ = at + std::min(caret_in_ - item.offset, text.size());
        if (in_range && item.semicolon_after)
            out_ += ';';
    }

    // The gap in front of `item`, from `from` in the text.
    void gap(std::size_t from, const Item &item, const Item *prev, Start start)
    {
        const std::size_t to = item.offset;
        const std::string_view g = text_.substr(from, to - from);
        if (caret_in_ >= from && caret_in_ < to && caret_in_ != npos) {
            // Behind the token before on its line, or at the start of this one.
            const std::size_t nl = g.find('\n');
            caret_gap_ = !prev || (nl != npos && from + nl < caret_in_) ? 1 : 0;
        } else {
            caret_gap_ = -1;
        }
        if (caret_gap_ == 0)
            *caret_ = out_.size();

        if (g.find('/') == std::string_view::npos) {
            const int lines = static_cast<int>(std::count(g.begin(), g.end(), '\n'));
            lead_in(item, prev, start, lines);
            return;
        }

        // With comments: each kept in its gap, on its line or beside its neighbours.
        const int comment_level = closes(item) ? item.level + 1 : item.level;
        int lines = 0;
        bool blank_before = false;
        bool first = true;
        bool broke = start != Start::Token;
        std::size_t p = 0;
        while (p < g.size()) {
            const char c = g[p];
            if (c == '\n') {
                ++lines;
                ++p;
                blank_before = false;
                continue;
            }
            if (c != '/') {
                blank_before = true;
                ++p;
                continue;
            }
            const bool line_comment = p + 1 < g.size() && g[p + 1] == '/';
            const std::size_t end = comment_end(g, p, true);
            if (first && start == Start::Text) {
                indent(comment_level);
            } else if (first && start == Start::Line) {
                breaks(std::min(lines, 1));
                indent(comment_level);
            } else if (lines > 0) {
                breaks(std::min(lines, 2));
                indent(comment_level);
                broke = true;
            } else if (blank_before || line_comment) {
                out_ += ' ';
            }
            std::string_view comment = g.substr(p, end - p);
            if (line_comment)
                comment = trim_end(comment);
            keep_caret_in(from + p, comment.size());
            out_.append(comment);
            first = false;
            lines = 0;
            blank_before = false;
            p = end;
        }
        if (lines > 0) {
            breaks(std::min(lines, 2));
            indent(item.level);
        } else if (item.gap == Gap::Break && !broke) {
            breaks(1);
            indent(item.level);
        } else if (blank_before) {
            out_ += ' ';
        }
        if (caret_gap_ == 1)
            *caret_ = out_.size();
    }

    // What goes before `item` in a gap of blanks and `lines` line breaks.
    void lead_in(const Item &item, const Item *prev, Start start, int lines)
    {
        switch (start) {
        case Start::Text:
            indent(item.level);
            break;
        case Start::Line:
            breaks(std::min(lines, 1));
            indent(item.level);
            break;
        case Start::Token:
            if (item.gap == Gap::Break || (item.gap == Gap::Keep && lines > 0)) {
                breaks(std::clamp(lines, 1, 2));
                indent(item.level);
            } else if (spaced(*prev, item) || would_merge(prev_text(*prev), item_text(item))) {
                out_ += ' ';
            }
            break;
        }
        if (caret_gap_ == 1)
            *caret_ = out_.size();
    }

    std::string_view prev_text(const Item &item) const
    {
        if (item.semicolon_after)
            return ";";
        if (item.respell)
            return item.kind == T::KwBegin ? "{" : "}";
        return text_.substr(item.offset, item.length);
    }
    std::string_view item_text(const Item &item) const
    {
        if (item.respell)
            return item.kind == T::KwBegin ? "{" : "}";
        return text_.substr(item.offset, item.length);
    }

    static bool closes(const Item &item)
    {
        return item.gap == Gap::Break && (item.kind == T::RBrace || item.kind == T::KwEnd);
    }

    // The comments behind the last token, and a line end if the text ended with one.
    void tail(std::size_t from, bool any_token)
    {
        const std::string_view g = text_.substr(from);
        bool to_end = false;
        if (caret_in_ != npos && caret_in_ >= from && caret_in_ < text_.size()) {
            const std::size_t nl = g.find('\n');
            if (any_token && (nl == npos || from + nl >= caret_in_))
                *caret_ = out_.size();
            else
                to_end = true;
        }
        int lines = 0;
        bool blank_before = false;
        bool first = true;
        std::size_t p = 0;
        while (p < g.size()) {
            const char c = g[p];
            if (c == '\n') {
                ++lines;
                ++p;
                blank_before = false;
                continue;
            }
            if (c != '/') {
                blank_before = true;
                ++p;
                continue;
            }
            const bool line_comment = p + 1 < g.size() && g[p + 1] == '/';
            const std::size_t end = comment_end(g, p, false);
            if (first && !any_token) {
                // The text holds nothing else: the comment starts it.
            } else if (lines > 0) {
                breaks(std::min(lines, 2));
            } else if (blank_before || line_comment) {
                out_ += ' ';
            }
            std::string_view comment = g.substr(p, end - p);
            if (line_comment)
                comment = trim_end(comment);
            keep_caret_in(from + p, comment.size());
            out_.append(comment);
            first = false;
            lines = 0;
            blank_before = false;
            p = end;
        }
        if (lines > 0 && !out_.empty())
            breaks(1);
        if (to_end && !placed_)
            caret_in_ = text_.size(); // write() puts it at the end
    }

    std::string_view text_;
    std::vector<Item> &t_;
    const FormatOptions &options_;
    FormatRange range_;
    std::size_t *caret_;
    std::size_t caret_in_;
    int caret_gap_ = -1;
    bool placed_ = false; // the caret was inside a comment, and is placed
    std::string unit_;
    std::string indents_; // unit_ over and over, as many levels as were asked for so far
    std::string out_;
};

} // namespace

FormatResult format_gml(std::string_view text, const FormatOptions &options, FormatRange range,
                        std::size_t *caret)
{
    std::vector<Item> items;
    if (text.size() >= std::size_t(UINT32_MAX)) {
        FormatResult as_it_is;
        as_it_is.text.assign(text);
        as_it_is.error_offset = 0;
        return as_it_is;
    }
    // About one token in five or six bytes in scripts; more room than that costs nothing until
    // it is written to, and growing the vector would copy it all.
    items.reserve(text.size() / 3 + 2);
    LexErrors errors;
    Lexer lexer(text, errors);
    std::size_t bad = npos;
    for (;;) {
        const std::size_t before = errors.count;
        const Token token = lexer.next();
        if (errors.count != before && bad == npos)
            bad = items.size();
        Item item;
        item.kind = token.kind;
        item.line_first = token.line_first;
        item.offset = static_cast<std::uint32_t>(token.offset);
        item.length = static_cast<std::uint32_t>(token.length);
        items.push_back(item);
        if (token.kind == T::End)
            break;
    }
    Layout layout(text, items, bad, options);
    const std::size_t stop = layout.run();

    FormatResult result;
    if (layout.failed())
        result.error_offset = items[stop].offset;
    if (range.to < range.from)
        range.to = range.from;
    Writer writer(text, items, options, range, caret);
    result.text = writer.write(stop, layout.failed());
    return result;
}

} // namespace tessavo::gml
