#!/bin/sh
# Builds the editor benchmark in release mode and prints its figures on generated GML files of
# 1, 10 and 50 MB: open -> first coloured paint, keystrokes (painted), jump to the end after an
# edit at the top, peak memory, start-up. Runs under Xvfb on $DISPLAY_NUMBER (default 43) when
# Xvfb is there, else on Qt's offscreen platform.
#
# Usage: bench/editor/run.sh [build-folder] [--sizes 1,10,50] [--repeat N] [--keys N]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}
[ $# -gt 0 ] && shift
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSAVO_BENCH=ON -DTESSAVO_TESTS=OFF >/dev/null
cmake --build "$build" --target editor_bench -j2 >/dev/null
bench="$build/editor_bench"

corpus=$(mktemp -d)
# The window's kept settings (zoom, line numbers) would change the figures: start from none.
export XDG_CONFIG_HOME="$corpus/config"
export XDG_STATE_HOME="$corpus/state"
. "$root/bench/display.sh"
cleanup() {
    rm -rf "$corpus"
    stop_display
}
trap cleanup EXIT

use_display 43 1024x768x24

# The options (--sizes, --repeat, --keys) go to every run; unused ones are ignored.
"$bench" --write-corpus "$corpus" "$@"
for file in "$corpus"/corpus-*mb.gml; do
    "$bench" --memory "$file"
done
"$bench" --timings "$corpus" "$@"
for run in 1 2 3 4 5; do
    start=$(date +%s%N)
    "$bench" --startup
    end=$(date +%s%N)
    echo "startup: process launch -> exit after the first painted window $(( (end - start) / 1000000 )) ms"
done
