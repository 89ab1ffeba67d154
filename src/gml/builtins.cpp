#include "builtins.h"
#include "builtintables.h"
#include "wordtable.h"

#include <array>
#include <cstdint>

namespace tessavo::gml {

namespace {

// The rows of the tables in src/gml/data, as builtins.cmake writes them.
struct FunctionRow
{
    std::string_view name, arguments, source, gms1_arguments;
};
constexpr FunctionRow function_rows[] = {
#include "builtin_functions.inc"
};

struct VariableRow
{
    std::string_view name, kind;
};
constexpr VariableRow variable_rows[] = {
#include "builtin_variables.inc"
};

// Older argument lists that a function still accepts beside its usual one.
struct VariantRow
{
    std::string_view name, arguments;
};
constexpr VariantRow variant_rows[] = {
#include "builtin_variants.inc"
};

constexpr std::size_t functions_total = std::size(function_rows);
constexpr std::size_t variables_total = std::size(variable_rows);
// The word table keeps a function's index (plus one) in function_bits bits.
static_assert(functions_total < (1u << detail::WordEntry::function_bits));

template <std::size_t N, typename Row> constexpr auto names_of(const Row (&rows)[N])
{
    std::array<std::string_view, N> names{};
    for (std::size_t i = 0; i < N; ++i)
        names[i] = rows[i].name;
    return names;
}
constexpr auto function_names = names_of(function_rows);
constexpr auto variable_names = names_of(variable_rows);

constexpr bool has_digit(std::string_view piece)
{
    for (char c : piece)
        if (c >= '0' && c <= '9')
            return true;
    return false;
}

// Reads an argument list: pieces separated by ", ", "..." last when the list goes on, "[name]"
// for an argument that may be left out. In a list that goes on, the numbered pieces before the
// "..." (x1, x2, x3 or arg0, arg1) show the repeated part: what comes before them is required,
// and when nothing does, one value is (choose(x1, x2, x3, ...)).
constexpr Signature parse_signature(std::string_view arguments)
{
    Signature s;
    s.arguments = arguments;
    if (arguments.empty())
        return s;
    std::array<std::string_view, 64> pieces{};
    std::size_t count = 0;
    for (std::size_t start = 0;;) {
        const std::size_t comma = arguments.find(", ", start);
        pieces[count++] = arguments.substr(start, comma - start);
        if (comma == std::string_view::npos)
            break;
        start = comma + 2;
    }
    const bool goes_on = pieces[count - 1] == "...";
    const std::size_t named = goes_on ? count - 1 : count;
    std::size_t required = named;
    if (goes_on) {
        while (required > 0 && has_digit(pieces[required - 1]))
            --required;
        if (required == 0 && named > 0)
            required = 1;
    }
    int optional = 0;
    for (std::size_t i = 0; i < required; ++i)
        optional += pieces[i].starts_with('[');
    s.required = static_cast<int>(required) - optional;
    s.most = goes_on ? -1 : static_cast<int>(named);
    return s;
}

struct Forms
{
    std::array<Signature, 2> list{};
    std::size_t count = 0;

    constexpr void add(const Signature &s) { list[count++] = s; }
};

struct FunctionData
{
    Forms dialect[2]; // by Dialect
};

constexpr std::array<FunctionData, functions_total> make_function_data()
{
    std::array<FunctionData, functions_total> data{};
    for (std::size_t i = 0; i < functions_total; ++i) {
        const FunctionRow &row = function_rows[i];
        if (row.source == "missing")
            continue;
        const Signature usual = parse_signature(row.arguments);
        data[i].dialect[int(Dialect::gm8)].add(usual);
        // Empty: as in GameMaker 8 (names aside); "-": not in Studio's list, so nothing known.
        if (row.gms1_arguments.empty())
            data[i].dialect[int(Dialect::gms1)].add(usual);
        else if (row.gms1_arguments != "-")
            data[i].dialect[int(Dialect::gms1)].add(parse_signature(row.gms1_arguments));
        for (const VariantRow &variant : variant_rows)
            if (variant.name == row.name)
                for (Forms &forms : data[i].dialect)
                    if (forms.count > 0)
                        forms.add(parse_signature(variant.arguments));
    }
    return data;
}
constexpr auto function_data = make_function_data();

constexpr bool every_variant_names_a_known_function()
{
    for (const VariantRow &variant : variant_rows) {
        bool found = false;
        for (std::size_t i = 0; i < functions_total; ++i)
            found |= function_rows[i].name == variant.name &&
                     function_data[i].dialect[int(Dialect::gm8)].count == 2;
        if (!found)
            return false;
    }
    return true;
}
static_assert(every_variant_names_a_known_function());
static_assert(parse_signature("x, y, string").required == 3);
static_assert(parse_signature("x1, x2, x3, ...").required == 1);
static_assert(parse_signature("str, arg0, arg1, ...").required == 1);
static_assert(parse_signature("id, value, ...").required == 2);
static_assert(parse_signature("[id], [execute_event_flag]").required == 0);
static_assert(parse_signature("[id], [execute_event_flag]").most == 2);

constexpr VariableKind kind_of(std::string_view kind)
{
    if (kind == "variable")
        return VariableKind::variable;
    if (kind == "readonly")
        return VariableKind::read_only;
    if (kind == "constant")
        return VariableKind::constant;
    if (kind == "array")
        return VariableKind::array;
    if (kind == "readonly array")
        return VariableKind::read_only_array;
    return VariableKind::none; // "missing": not known
}

constexpr auto variable_kinds = [] {
    std::array<VariableKind, variables_total> kinds{};
    for (std::size_t i = 0; i < variables_total; ++i)
        kinds[i] = kind_of(variable_rows[i].kind);
    return kinds;
}();

// One bit per (length, first byte) of the read-only variables and constants. The bytes a GML name
// can start with (letters, '_') keep apart in their low six bits.
constexpr unsigned first_byte_slot(char c)
{
    return static_cast<unsigned char>(c) & 63u;
}

constexpr auto unassignable_shapes = [] {
    std::array<std::uint64_t, detail::WordTable::max_length + 1> bits{};
    for (std::size_t i = 0; i < variables_total; ++i) {
        const VariableKind kind = variable_kinds[i];
        if (kind != VariableKind::read_only && kind != VariableKind::read_only_array &&
            kind != VariableKind::constant)
            continue;
        const std::string_view name = variable_rows[i].name;
        bits[name.size()] |= std::uint64_t(1) << first_byte_slot(name[0]);
    }
    return bits;
}();

const detail::WordEntry *entry_of(std::string_view name)
{
    return detail::word_entry(detail::word_table(), name.data(), name.size());
}

std::span<const Signature> signatures_at(std::size_t index, Dialect dialect)
{
    const Forms &forms = function_data[index].dialect[int(dialect)];
    return {forms.list.data(), forms.count};
}

std::string arguments_text(int count)
{
    return std::to_string(count) + (count == 1 ? " argument" : " arguments");
}

} // namespace

std::span<const std::string_view> detail::builtin_function_names()
{
    return function_names;
}
std::span<const std::string_view> detail::builtin_variable_names()
{
    return variable_names;
}
VariableKind detail::builtin_variable_kind(std::size_t index)
{
    return variable_kinds[index];
}
bool detail::may_be_unassignable(const char *text, std::size_t length)
{
    return length > 0 && length < unassignable_shapes.size() &&
           (unassignable_shapes[length] >> first_byte_slot(text[0]) & 1) != 0;
}

std::string_view dialect_key(Dialect dialect)
{
    return dialect == Dialect::gms1 ? "gms1" : "gm8";
}

bool parse_dialect(std::string_view key, Dialect &dialect)
{
    if (key == "gm8")
        dialect = Dialect::gm8;
    else if (key == "gms1")
        dialect = Dialect::gms1;
    else
        return false;
    return true;
}

std::span<const Signature> function_signatures(std::string_view name, Dialect dialect)
{
    const detail::WordEntry *entry = entry_of(name);
    if (!entry || entry->function_index_plus_one() == 0)
        return {};
    return signatures_at(entry->function_index_plus_one() - 1, dialect);
}

std::size_t function_count()
{
    return functions_total;
}

FunctionEntry function_at(std::size_t index, Dialect dialect)
{
    return {function_names[index], signatures_at(index, dialect)};
}

VariableKind variable_kind(std::string_view name)
{
    const detail::WordEntry *entry = entry_of(name);
    return entry ? static_cast<VariableKind>(entry->variable_kind()) : VariableKind::none;
}

std::string argument_count_message(std::string_view name, std::span<const Signature> signatures,
                                   int given)
{
    const Signature &usual = signatures.front();
    std::string message(name);
    message += " takes ";
    if (signatures.size() > 1) {
        // Each known count: "7 or 9 arguments".
        for (std::size_t i = 0; i < signatures.size(); ++i) {
            if (i > 0)
                message += i + 1 == signatures.size() ? " or " : ", ";
            message += std::to_string(signatures[i].required);
        }
        message += " arguments";
    } else if (usual.most < 0) {
        message += "at least " + arguments_text(usual.required);
    } else if (usual.most == 0) {
        message += "no arguments";
    } else if (usual.required == usual.most) {
        message += arguments_text(usual.most);
    } else {
        message += std::to_string(usual.required) + " to " + arguments_text(usual.most);
    }
    if (!usual.arguments.empty())
        message += " (" + std::string(usual.arguments) + ")";
    message += ", this call gives " + std::to_string(given);
    return message;
}

} // namespace tessavo::gml
