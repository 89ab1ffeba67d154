#pragma once

#include "output.h"

#include <string>
#include <vector>

namespace tessavo::cli {

// --format [OPTIONS] FILE|-: prints FILE formatted, in its own encoding, byte-order mark and line
// ends; with --check-only prints nothing and exits 1 when formatting would change the file.
// `args` starts with "--format". Returns the exit code; a usage or read problem is one line on
// `err` and exit 2.
int format_command(const std::vector<std::string> &args, Output &out, Output &err);

} // namespace tessavo::cli
