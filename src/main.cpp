// Tessavo: a GML editor with palettes of drag-and-drop actions that write GML.
// With an option it is a command-line tool over the same action catalog; without one it opens
// the window.

#include "cli/cli.h"
#include "largeblocks.h"
#include "platform/files.h"
#include "ui/app/gui.h"

#include <string>
#include <vector>

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    // The window's settings are the window's business: Qt, not the Qt-free command line.
    if (!args.empty() && args[0] == "--reset-settings")
        return tessavo::ui::reset_settings(argc, argv);
    if (tessavo::cli::wants_cli(args)) {
        using tessavo::platform::standard_error, tessavo::platform::standard_output;
        tessavo::cli::DescriptorOutput out(standard_output), err(standard_error, 0);
        return tessavo::cli::run(args, out, err);
    }
    // Only the window holds documents large enough to gain from huge pages.
    tessavo::use_huge_pages_for_large_blocks();
    return tessavo::ui::run_gui(argc, argv, args);
}
