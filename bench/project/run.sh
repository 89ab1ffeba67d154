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
xvfb_pid=
cleanup() {
    rm -rf "$config"
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

if command -v Xvfb >/dev/null 2>&1; then
    display=":${DISPLAY_NUMBER:-44}"
    if ! xdpyinfo -display "$display" >/dev/null 2>&1; then
        Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
        xvfb_pid=$!
        sleep 1
    fi
    export DISPLAY="$display"
    unset QT_QPA_PLATFORM
    echo "platform: xcb on Xvfb $display"
else
    export QT_QPA_PLATFORM=offscreen
    echo "platform: offscreen"
fi
"$build/project_bench" "$@"
