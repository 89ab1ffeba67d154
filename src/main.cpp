// Tessavo: a GML editor with palettes of drag-and-drop actions that write GML.
// With an option it is a command-line tool over the same action catalog; without one it opens
// the window.

#include "cli/cli.h"
#include "ui/gui.h"
#include "ui/largeblocks.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (tessavo::cli::wants_cli(args)) {
        const tessavo::cli::Result result = tessavo::cli::run(args);
        std::fwrite(result.out.data(), 1, result.out.size(), stdout);
        std::fwrite(result.err.data(), 1, result.err.size(), stderr);
        return result.exit_code;
    }
    // Only the window holds documents large enough to gain from huge pages.
    tessavo::ui::restart_with_huge_page_malloc(argv);
    return tessavo::ui::run_gui(argc, argv, args.empty() ? nullptr : argv[1]);
}
