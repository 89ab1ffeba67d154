#!/bin/sh
# Rewrites the expected highlighter output tests/data/styles/*.styles from the program's own
# `tessavo --styles`, one reference beside each .gml file. The references are what the tests hold
# the lexer to: read `git diff tests/data/styles` before committing them.
#
# Usage: scripts/update-style-goldens.sh [path/to/tessavo]   (default: build/tessavo)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build/tessavo}
if [ ! -x "$binary" ]; then
    echo "update-style-goldens: no program at $binary; build the tessavo target first" >&2
    exit 1
fi
for source in "$root"/tests/data/styles/*.gml; do
    reference=${source%.gml}.styles
    if ! "$binary" --styles "$source" >"$reference.new"; then
        rm -f "$reference.new"
        echo "update-style-goldens: tessavo --styles failed on $source" >&2
        exit 1
    fi
    mv "$reference.new" "$reference"
done
git -C "$root" status --short -- tests/data/styles
