#!/usr/bin/env bash
# Builds Tessavo and starts it; arguments are passed on (a file to open, or a command-line option).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh tessavo
exec build/tessavo "$@"
