#!/bin/sh
# Start-up against the floor: times the program (no file) and bench/editor/bare_window, a main
# window holding a QScintilla editor, from process launch to exit right after the first paint.
# They run in turn, A B A B ..., and the ratio is taken pair by pair, so that a machine whose speed
# drifts during the run moves both sides of a pair alike. Prints every pair, then min / median /
# max of each side and of the ratio. Runs under Xvfb on $DISPLAY_NUMBER (default 43), with the
# openbox window manager when it is installed.
#
# Usage: bench/editor/run-startup.sh [build-folder] [pairs]   (pairs: default 21)
# Environment: STARTUP_PROGRAM and STARTUP_FLOOR replace the two commands (split into words as the
# shell splits them): a change against the program before it, say, is
#   STARTUP_FLOOR=../before/build-bench/tessavo STARTUP_PROGRAM=build-bench/tessavo \
#   bench/editor/run-startup.sh
# TESSAVO_BUILD_TYPE is the build type of a fresh build folder (default Release).
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}
pairs=${2:-21}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${TESSAVO_BUILD_TYPE:-Release}" \
        -DTESSAVO_BENCH=ON -DTESSAVO_TESTS=OFF >/dev/null
fi
# The benchmarks' build: only with them does the program read TESSAVO_QUIT_AFTER_FIRST_PAINT.
cmake -S "$root" -B "$build" -DTESSAVO_BENCH=ON >/dev/null
cmake --build "$build" --target tessavo bare_window -j2 >/dev/null
program=${STARTUP_PROGRAM:-$build/tessavo}
floor=${STARTUP_FLOOR:-$build/bare_window}

xvfb_pid=
wm_pid=
config=$(mktemp -d)
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$config"
}
trap cleanup EXIT
display=":${DISPLAY_NUMBER:-43}"
if ! xdpyinfo -display "$display" >/dev/null 2>&1; then
    Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
    if command -v openbox >/dev/null 2>&1; then
        DISPLAY=$display openbox >/dev/null 2>&1 &
        wm_pid=$!
        sleep 1
    fi
fi
export DISPLAY="$display"
unset QT_QPA_PLATFORM
# Settings of their own, the same for every run, away from the user's.
export XDG_CONFIG_HOME="$config"
export XDG_RUNTIME_DIR="$config"
export XDG_STATE_HOME="$config/state"
export TESSAVO_QUIT_AFTER_FIRST_PAINT=1

# Milliseconds from launch to exit of one run, to a tenth.
timed() {
    start=$(date +%s%N)
    # Unquoted on purpose: a command given in the environment is split into its words.
    # shellcheck disable=SC2068
    $@ >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    end=$(date +%s%N)
    echo $(( (end - start) / 100000 )) | sed 's/.$/.&/'
}

echo "program: $program"
echo "floor:   $floor"
# One unmeasured run each, so that both start from warm file caches.
timed $program >/dev/null
timed $floor >/dev/null
results=$(mktemp)
i=1
while [ "$i" -le "$pairs" ]; do
    a=$(timed $program)
    b=$(timed $floor)
    echo "$a $b" >>"$results"
    i=$((i + 1))
done
awk '
    { a[NR] = $1; b[NR] = $2; r[NR] = $1 / $2
      printf "pair %2d: program %7.1f ms  floor %7.1f ms  ratio %.2f\n", NR, $1, $2, $1 / $2 }
    function sort(v, n,   i, j, t) {
        for (i = 2; i <= n; i++)
            for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    }
    function median(v, n) { return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }
    END {
        n = NR; sort(a, n); sort(b, n); sort(r, n)
        printf "program: min %.1f  median %.1f  max %.1f ms\n", a[1], median(a, n), a[n]
        printf "floor:   min %.1f  median %.1f  max %.1f ms\n", b[1], median(b, n), b[n]
        printf "ratio (pair by pair, %d pairs): min %.2f  median %.2f  max %.2f\n",
               n, r[1], median(r, n), r[n]
    }' "$results"
rm -f "$results"
