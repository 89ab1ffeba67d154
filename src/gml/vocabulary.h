#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace tessavo::gml {

// The GML vocabulary: keywords, built-in functions and built-in variables and constants, each in
// its table order. Membership is exact and case-sensitive ("Draw_text" is not a built-in).
std::span<const std::string_view> gml_keywords();  // 32 words
std::span<const std::string_view> gml_functions(); // 1244 names
std::span<const std::string_view>
gml_variables(); // 441 names: globals, instance variables, constants

bool is_keyword(std::string_view word);
// A built-in function, variable or constant.
bool is_builtin(std::string_view word);

// Every name of the three sets once, in byte order: the editor's completion list.
const std::vector<std::string_view> &completion_words();

} // namespace tessavo::gml
