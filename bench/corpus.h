#pragma once

#include <cstddef>
#include <string>

namespace tessavo::bench {

// A deterministic GML-like text of about `bytes` bytes in lines of about 33 bytes: assignments,
// calls of built-ins, keywords, strings, numbers, line and block comments and nested brackets,
// indented by their brace depth. The same size always gives the same text.
std::string make_gml_corpus(std::size_t bytes);

} // namespace tessavo::bench
