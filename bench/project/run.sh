#!/bin/sh
# Builds the Project panel's benchmark in release mode and prints its figures on a generated
# project of 2,000 resources and 10 MB of scripts: open project to the tree painted, and the
# reading and the tree apart. Runs under Xvfb on $DISPLAY_NUMBER (default 44) when Xvfb is there,
# else on Qt's offscreen platform.
#
# Usage: bench/project/run.sh [build-folder] [--repeat N] [--resources N] [--script-mb N]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}
[ $# -gt 0 ] && shift
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSAVO_BENCH=ON -DTESSAVO_TESTS=OFF >/dev/null
cmake --build "$build" --target project_bench -j2 >/dev/null

config=$(mktemp -d)
# Kept settings (the window's place, the recent files) would change the figures: start from none.
export XDG_CONFIG_HOME="$config"
. "$root/bench/display.sh"
cleanup() {
    rm -rf "$config"
    stop_display
}
trap cleanup EXIT

use_display 44 1280x800x24
"$build/project_bench" "$@"
