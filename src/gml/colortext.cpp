#include "colortext.h"

#include <array>
#include <utility>

namespace tessavo::gml {

std::string color_text(std::uint32_t color)
{
    static constexpr std::array<std::pair<std::uint32_t, const char *>, 18> constants{{
        {0x000000, "c_black"},
        {0x000080, "c_maroon"},
        {0x0000FF, "c_red"},
        {0x008000, "c_green"},
        {0x008080, "c_olive"},
        {0x800080, "c_purple"},
        {0x00FF00, "c_lime"},
        {0x00FFFF, "c_yellow"},
        {0x404040, "c_dkgray"},
        {0x40A0FF, "c_orange"},
        {0x800000, "c_navy"},
        {0xFFFF00, "c_aqua"},
        {0x808000, "c_teal"},
        {0x808080, "c_gray"},
        {0xC0C0C0, "c_silver"},
        {0xFF0000, "c_blue"},
        {0xFF00FF, "c_fuchsia"},
        {0xFFFFFF, "c_white"},
    }};
    for (const auto &[value, name] : constants)
        if (value == color)
            return name;
    return std::to_string(color);
}

} // namespace tessavo::gml
