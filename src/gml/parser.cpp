// The syntax check's entry points and what it tells: the errors and notes, their messages, and
// the checks of the built-ins (argument counts, read-only variables). The grammar itself is in
// statements.cpp and expressions.cpp, the tokens in tokens.h.

#include "parser.h"
#include "builtintables.h"
#include "parsing.h"
#include "vocabulary.h"
#include "wordtable.h"

#include <algorithm>
#include <cstring>

namespace tessavo::gml {

namespace detail {

namespace {

// The names of the scripts "#define NAME" lines give in `text`: calls to them are the scripts',
// not the built-in functions' of the same name. Only names of built-in functions are kept, since
// only those matter.
std::vector<std::string_view> defined_builtin_names(std::string_view text,
                                                    const detail::WordTable &words)
{
    std::vector<std::string_view> names;
    constexpr std::string_view word = "#define";
    for (std::size_t at = text.find(word); at != std::string_view::npos;
         at = text.find(word, at + word.size())) {
        std::size_t before = at;
        while (before > 0 && (text[before - 1] == ' ' || text[before - 1] == '\t'))
            --before;
        if (before > 0 && text[before - 1] != '\n')
            continue;
        std::size_t start = at + word.size();
        while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
            ++start;
        std::size_t end = start;
        while (end < text.size() && tables.word[static_cast<unsigned char>(text[end])])
            ++end;
        const detail::WordEntry *entry =
            detail::word_entry(words, text.data() + start, end - start);
        if (entry && entry->function_index_plus_one() != 0)
            names.push_back(text.substr(start, end - start));
    }
    return names;
}

} // namespace

void Parser::run()
{
    scripts_ = defined_builtin_names(text_, words_);
    scripts_.insert(scripts_.end(), options_.scripts.begin(), options_.scripts.end());
    try {
        advance();
        for (;;) {
            statements(false);
            if (tok_.kind != T::Define)
                break;
            advance();
        }
    } catch (const Stop &) {
    }
}

bool Parser::read_piece(Piece kind)
{
    try {
        advance();
        switch (kind) {
        case Piece::Expression:
            expression();
            break;
        case Piece::Variable:
            if (!is_reference(postfix()))
                return false;
            break;
        case Piece::Name:
            if (tok_.kind != T::Name)
                return false;
            advance();
            break;
        }
    } catch (const SyntaxError &) {
        return false;
    } catch (const Stop &) {
        return false;
    }
    return tok_.kind == T::End && !failed_;
}

// --- reporting -------------------------------------------------------------------------------

// A syntax error (the scanner's too). A second one at the same place, or further along the
// same line, is nearly always a consequence of the first; the user fixes that one and sees
// the next. Notes on the line (a read-only name, an argument count) hide no error.
void Parser::report(std::size_t offset, std::size_t length, std::string message)
{
    failed_ = true;
    if (hidden_by(last_error_, offset))
        return;
    add(offset, length, std::move(message));
    last_error_ = offset;
}

// A note: the code parses, but does not do what it says. One a line, after any error there.
void Parser::note(std::size_t offset, std::size_t length, std::string message)
{
    if (!out_.empty() && hidden_by(out_.back().offset, offset))
        return;
    add(offset, length, std::move(message));
}

bool Parser::hidden_by(std::size_t last, std::size_t offset) const
{
    if (last == no_error)
        return false;
    return offset == last || (offset > last && !std::memchr(text_.data() + last, '\n',
                                                            std::min(offset, text_.size()) - last));
}

void Parser::add(std::size_t offset, std::size_t length, std::string message)
{
    // The scanner reports a token it looked ahead at before the parser reports the one in
    // front of it, so errors can arrive slightly out of order: with the list full, only an
    // error behind everything found so far ends the check, so the first ones are kept.
    if (out_.size() >= options_.max_errors && offset > furthest_)
        throw Stop();
    Diagnostic d;
    d.offset = offset;
    d.length = length;
    d.message = std::move(message);
    out_.push_back(std::move(d));
    furthest_ = std::max(furthest_, offset);
}

void Parser::fail_at(const Token &at, std::string message)
{
    report(at.offset, at.length, std::move(message));
    throw SyntaxError();
}

// Something is missing before the current token. When that token stands on a later line (or
// the code ends), the place to mark is just behind the previous one, where the user stopped.
void Parser::fail_missing(std::string message)
{
    if (tok_.kind == T::End || tok_.kind == T::Define || tok_.line_first) {
        report(prev_.end(), 0, std::move(message));
    } else {
        message += ", found ";
        message += describe(tok_);
        report(tok_.offset, tok_.length, std::move(message));
    }
    throw SyntaxError();
}

// A construct only GameMaker: Studio accepts: reported in GameMaker 8, and read on as Studio
// reads it, so what follows is checked as usual.
void Parser::studio_only(const Token &at, std::string_view what)
{
    if (gm8_)
        note(at.offset, at.length,
             "GameMaker 8 does not accept " + std::string(what) +
                 "; GameMaker: Studio does (Edit > GML Dialect)");
}

// --- messages --------------------------------------------------------------------------------

std::string Parser::quoted(const Token &t) const
{
    std::string_view text = text_of(t);
    if (text.size() > 24)
        return "'" + std::string(text.substr(0, 21)) + "...'";
    return "'" + std::string(text) + "'";
}

std::string Parser::describe(const Token &t) const
{
    switch (t.kind) {
    case T::End:
        return "the end of the code";
    case T::Define:
        return "the next #define";
    case T::String:
        return "a string";
    default:
        return quoted(t);
    }
}

std::string Parser::bad_token_message() const
{
    const std::string_view text = text_of(tok_);
    if (text == "%=")
        return "'%=' is not GML: write x = x mod y";
    if (text == "$")
        return "expected hexadecimal digits after '$'";
    if (text == "#" && text_.substr(tok_.offset, 7) == "#define")
        return "#define must stand at the start of a line";
    return quoted(tok_) + " is not part of GML";
}

// --- the checks of the built-ins -------------------------------------------------------------

// Assigning to (or ++/-- on) the name `name`, a plain variable.
void Parser::check_writable(const Token &name)
{
    const char *text = text_.data() + name.offset;
    if (!detail::may_be_unassignable(text, name.length))
        return;
    const detail::WordEntry *entry = detail::word_entry(words_, text, name.length);
    if (!entry)
        return;
    switch (static_cast<VariableKind>(entry->variable_kind())) {
    case VariableKind::read_only:
    case VariableKind::read_only_array:
        note(name.offset, name.length, std::string(text_of(name)) + " is read-only");
        break;
    case VariableKind::constant:
        note(name.offset, name.length, std::string(text_of(name)) + " is a constant");
        break;
    default:
        break;
    }
}

// A call with `given` arguments to a counted script, or to a built-in function (not to a script of
// the same name).
void Parser::check_argument_count(const Token &name, int given)
{
    const std::string_view callee = text_of(name);
    const auto counted =
        std::ranges::lower_bound(options_.counted_scripts, callee, {}, &CountedScript::name);
    if (counted != options_.counted_scripts.end() && counted->name == callee) {
        if (!counted->signature.accepts(given))
            note(name.offset, name.length,
                 argument_count_message(callee, {&counted->signature, 1}, given));
        return;
    }
    const std::span<const Signature> forms = function_signatures(callee, options_.dialect);
    for (const Signature &form : forms)
        if (form.accepts(given))
            return;
    if (forms.empty() || std::ranges::find(scripts_, callee) != scripts_.end())
        return;
    note(name.offset, name.length, argument_count_message(callee, forms, given));
}

} // namespace detail

namespace {

// Fills in line and column from the offsets, in one pass over the text.
void place(std::string_view text, std::vector<Diagnostic> &found)
{
    std::stable_sort(found.begin(), found.end(),
                     [](const Diagnostic &a, const Diagnostic &b) { return a.offset < b.offset; });
    int line = 1;
    std::size_t line_start = 0;
    std::size_t scanned = 0;
    for (Diagnostic &d : found) {
        const std::size_t offset = std::min(d.offset, text.size());
        while (scanned < offset) {
            const void *nl = std::memchr(text.data() + scanned, '\n', offset - scanned);
            if (!nl) {
                scanned = offset;
                break;
            }
            scanned = static_cast<std::size_t>(static_cast<const char *>(nl) - text.data()) + 1;
            ++line;
            line_start = scanned;
        }
        int column = 1;
        for (std::size_t i = line_start; i < offset; ++i)
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
                ++column;
        d.line = line;
        d.column = column;
    }
}

} // namespace

std::vector<Diagnostic> check_gml(std::string_view text, const CheckOptions &options)
{
    std::vector<Diagnostic> found;
    if (options.max_errors == 0)
        return found;
    detail::Parser(text, options, found).run();
    place(text, found);
    if (found.size() > options.max_errors)
        found.resize(options.max_errors);
    return found;
}

bool is_piece(std::string_view text, Piece kind)
{
    // Most fields hold one plain name: no need to parse it (a keyword takes the long way, where
    // the parser tells the names it reads as such from its statement words).
    const bool name = !text.empty() && detail::tables.word[static_cast<unsigned char>(text[0])] &&
                      !(text[0] >= '0' && text[0] <= '9') &&
                      std::all_of(text.begin(), text.end(), [](char c) {
                          return detail::tables.word[static_cast<unsigned char>(c)];
                      });
    if (name && !is_keyword(text))
        return true;
    std::vector<Diagnostic> found;
    CheckOptions options;
    options.dialect = Dialect::gms1;
    return detail::Parser(text, options, found).read_piece(kind);
}

} // namespace tessavo::gml
