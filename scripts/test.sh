#!/usr/bin/env bash
# Builds Tessavo with its tests and runs every test (unit, cli, gui offscreen, end-to-end under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
cd build
ctest --output-on-failure --timeout 300 "$@"
