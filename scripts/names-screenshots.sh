#!/usr/bin/env bash
# Takes docs/completion-project-names.png and docs/dialog-object-completion.png: the completion
# list and an action dialog with the names of a small game the program makes, under a private
# Xvfb with settings of its own, so nothing of the user's is read or changed.
#
# Usage: scripts/names-screenshots.sh [BUILD-FOLDER] [OUT-FOLDER]
# Needs Xvfb and openbox.

set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-docs}
binary="$build/names_screenshots"
[ -x "$binary" ] || { echo "no program at $binary: build the tests first" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x600x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb HOME="$work"
export XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work/config"
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

"$binary" "$out"
