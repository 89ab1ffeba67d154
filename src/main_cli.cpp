// Tessavo's command line alone, without the window: the program of a build without Qt (the one
// for Windows). It takes every option of the command line but the window's.

#include "cli/cli.h"
#include "platform/files.h"

#include <string>
#include <vector>

int main(int argc, char **argv)
{
    namespace platform = tessavo::platform;
    platform::use_binary_standard_streams();
    const std::vector<std::string> args = platform::arguments(argc, argv);
    tessavo::cli::DescriptorOutput out(platform::standard_output), err(platform::standard_error, 0);
    if (!tessavo::cli::wants_cli(args) || args[0] == "--reset-settings") {
        err.write("tessavo: this build is the command line only, without the window: give an "
                  "option (see tessavo --help)\n");
        return 2;
    }
    return tessavo::cli::run(args, out, err);
}
