#pragma once

#include "output.h"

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

// Runs the command line on `args` (without the program name), writing as it goes: --styles
// streams its report, so no file makes it hold more than the file's longest line. Returns the
// exit code: 0, or 2 after one line on `err` (a bad argument, a file that cannot be read, an
// output that cannot be written). A file that fails to read part-way leaves the lines reported
// so far on `out`.
int run(const std::vector<std::string> &args, Output &out, Output &err);

// The same with the output collected, so tests can compare it byte for byte.
Result run(const std::vector<std::string> &args);

} // namespace tessavo::cli
