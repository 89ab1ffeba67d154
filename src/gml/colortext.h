#pragma once

#include <cstdint>
#include <string>

namespace tessavo::gml {

// The GML text of a colour value (red in the low byte): the name of GML's colour constant where
// there is one, else the unsigned decimal number. 0xC0C0C0 is always "c_silver".
std::string color_text(std::uint32_t color);

} // namespace tessavo::gml
