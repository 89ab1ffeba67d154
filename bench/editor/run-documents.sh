#!/bin/sh
# Builds the documents benchmark in release mode and prints its figures: switching tabs with
# twenty 1 MB documents open, the memory of an empty tab, the recovery copy of a 50 MB document,
# and keystrokes at 50 MB with the recovery copies on and off. Runs under Xvfb on
# $DISPLAY_NUMBER (default 43) when Xvfb is there, else on Qt's offscreen platform.
#
# Usage: bench/editor/run-documents.sh [build-folder]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSAVO_BENCH=ON -DTESSAVO_TESTS=OFF >/dev/null
cmake --build "$build" --target documents_bench -j2 >/dev/null
bench="$build/documents_bench"

home=$(mktemp -d)
# Settings and copies of its own, away from the user's.
export XDG_CONFIG_HOME="$home/config"
export XDG_STATE_HOME="$home/state"
. "$root/bench/display.sh"
cleanup() {
    rm -rf "$home"
    stop_display
}
trap cleanup EXIT

use_display 43 1024x768x24

export TMPDIR="${TMPDIR:-$home}"
"$bench" --tabs --count 20 --mb 1
"$bench" --empty-tabs --count 50
"$bench" --recovery --mb 50
"$bench" --keys --mb 50 --key-count 400
