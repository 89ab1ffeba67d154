#pragma once

#include <string>
#include <vector>

namespace tessavo::cli {

struct Result
{
    int exit_code = 0;
    std::string out;
    std::string err;
};

// True when the arguments ask for the command line rather than the window (any option).
bool wants_cli(const std::vector<std::string> &args);

// Runs the command line on `args` (without the program name). Output is collected, not printed,
// so tests can compare it byte for byte.
Result run(const std::vector<std::string> &args);

} // namespace tessavo::cli
