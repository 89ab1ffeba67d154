#!/usr/bin/env bash
# Builds Tessavo with its tests and runs every test (unit, cli, gui offscreen, end-to-end under
# Xvfb), then the core and the command line built for Windows with their tests under wine
# (scripts/windows.sh), then the lint (scripts/lint.sh: formatting, clang-tidy, the unit tests
# under sanitizers). Arguments go to ctest; the Windows build and the lint run whatever they are.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
status=0
(cd build && ctest --output-on-failure --timeout 300 "$@") || status=1
started=$SECONDS
scripts/windows.sh || status=1
echo "windows: built and tested under wine in $((SECONDS - started)) s"
scripts/lint.sh || status=1
exit $status
