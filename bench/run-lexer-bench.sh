#!/bin/sh
# Builds the lexer benchmark in release mode and prints its figures: throughput of the GML line
# lexer and of a plain tokenizer over the same generated corpora (1, 10, 50 MiB), and their ratio.
#
# Usage: bench/run-lexer-bench.sh [build-folder] [extra Google Benchmark options]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
[ $# -gt 0 ] && shift
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSAVO_BENCH=ON -DTESSAVO_TESTS=OFF >/dev/null
cmake --build "$build" --target lexer_bench -j2 >/dev/null
"$build/lexer_bench" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true "$@"
