#include "stylereport.h"

namespace tessavo::gml {

std::string style_report(std::string_view) { return {}; }

} // namespace tessavo::gml
