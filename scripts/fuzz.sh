#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang, address and undefined-behaviour sanitizers,
# and runs them one after the other.
#
# Usage: scripts/fuzz.sh [--build DIR] [--seconds N] [--jobs N] [TARGET...]
#   TARGET      lexer, cli, codec, parser, format, recognize, project (the GameMaker 8 reader) or
#               object (the object and timeline readers); all eight when none is given
#   --build     the clang build folder (default build-fuzz)
#   --seconds   how long each target runs (default 600)
#   --jobs      parallel fuzzing processes per target (default 1)
# Each target starts from the seeds in fuzz/corpus/TARGET and keeps what it finds in
# DIR/corpus/TARGET, so a later run goes on from there. An input that fails is saved as
# DIR/findings/TARGET-crash-... (run the target on that file to reproduce it); the run's log is
# DIR/logs/TARGET.log.
# Exit status: 0 nothing found, 1 a target failed, 77 clang or libFuzzer is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
seconds=600
jobs=1
targets=()
while [ $# -gt 0 ]; do
    case $1 in
    --build) build=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    lexer|cli|codec|parser|format|recognize|project|object) targets+=("$1"); shift ;;
    *) echo "fuzz.sh: unknown argument: $1" >&2; exit 2 ;;
    esac
done
[ ${#targets[@]} -gt 0 ] || targets=(lexer cli codec parser format recognize project object)

cxx=${FUZZ_CXX:-clang++}
if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "fuzz.sh: $cxx not found; skipping" >&2
    exit 77
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf '#include <cstddef>\n#include <cstdint>\nextern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *, std::size_t) { return 0; }\n' >"$probe/p.cpp"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1; then
    echo "fuzz.sh: $cxx cannot build libFuzzer targets (libFuzzer missing?); skipping" >&2
    exit 77
fi

launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
    -DTESSAVO_FUZZ=ON -DTESSAVO_TESTS=OFF "${launcher[@]}" >/dev/null
for t in "${targets[@]}"; do
    cmake --build "$build" --target "fuzz_$t" -j2 >/dev/null
done

mkdir -p "$build/findings" "$build/logs"
status=0
for t in "${targets[@]}"; do
    corpus=$build/corpus/$t
    mkdir -p "$corpus"
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
             -artifact_prefix="$build/findings/$t-")
    case $t in
    lexer) options+=(-max_len=16384 -dict="$root/fuzz/gml.dict") ;;
    cli) options+=(-max_len=4096 -dict="$root/fuzz/cli.dict") ;;
    codec) options+=(-max_len=16384) ;;
    parser) options+=(-max_len=16384 -dict="$root/fuzz/gml.dict") ;;
    format) options+=(-max_len=16384 -dict="$root/fuzz/gml.dict") ;;
    recognize) options+=(-max_len=4096 -dict="$root/fuzz/recognize.dict") ;;
    project) options+=(-max_len=8192) ;;
    object) options+=(-max_len=16384) ;;
    esac
    if [ "$jobs" -gt 1 ]; then
        options+=(-fork="$jobs")
    fi
    log=$build/logs/$t.log
    echo "fuzz_$t: ${seconds}s, log $log"
    if (cd "$build" && "$build/fuzz_$t" "${options[@]}" "$corpus" "$root/fuzz/corpus/$t") >"$log" 2>&1; then
        # The figures: executions, speed, coverage, corpus.
        grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)' "$log" |
            tr '\n' ' '
        grep -E '^#[0-9]+.*(DONE|cov:)' "$log" | tail -1
    else
        status=1
        echo "fuzz_$t FAILED; the end of its log:" >&2
        tail -40 "$log" >&2
    fi
done
exit $status
