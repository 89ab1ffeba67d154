#pragma once
// The built-in tables as the vocabulary needs them: names in table order and each variable's
// kind. Defined in builtins.cpp, from the tables in src/gml/data.

#include "builtins.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace tessavo::gml::detail {

std::span<const std::string_view> builtin_function_names(); // 1244, byte order
std::span<const std::string_view> builtin_variable_names(); // 441, in three runs
VariableKind builtin_variable_kind(std::size_t index);

// False when no read-only variable or constant has the length and first byte of
// text[0..length): most names a script assigns to are ruled out without a table lookup.
bool may_be_unassignable(const char *text, std::size_t length);

} // namespace tessavo::gml::detail
