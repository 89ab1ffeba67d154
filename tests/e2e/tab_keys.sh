#!/usr/bin/env bash
# End-to-end: the document tabs answer the keys of other editors from the editor and from the
# palette, and a quit and a new start reopen the same files with the same one current.
# Ctrl+Tab / Ctrl+Shift+Tab and Ctrl+Page Down / Up turn the tabs (round the end); F6 takes the
# keyboard to the palette, where Ctrl+Tab still turns the tabs.
#
# Usage: tab_keys.sh PATH-TO-TESSAVO
# Exits 77 (skipped) when Xvfb, openbox or xdotool is missing.

set -u
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin tessavo-e2e-tab-keys-failure.png "${1:-${TESSAVO_BINARY:-}}" Xvfb openbox xdotool
start_xvfb 1280x800x24
start_openbox

start_app() {
    "$binary" "$@" >>"$work/app.log" 2>&1 &
    app_pid=$!
    window=$(timeout 15 xdotool search --sync --onlyvisible --pid "$app_pid" --name 'gml - Tessavo$' 2>/dev/null | head -n1)
    [ -n "$window" ] || fail "no window showing a file"
    xdotool windowactivate --sync "$window" 2>/dev/null
    sleep 0.5
}

# Presses `key` and checks that the window then shows `expected`.
press() {
    local key=$1 expected=$2 name=
    xdotool key --clearmodifiers "$key"
    for _ in $(seq 20); do
        name=$(xdotool getwindowname "$window" 2>/dev/null)
        [ "$name" = "$expected - Tessavo" ] && return
        sleep 0.1
    done
    fail "$key showed \"$name\", not $expected"
}

for name in a b c; do printf '%s = 1;\n' "$name" >"$work/$name.gml"; done
start_app "$work/a.gml" "$work/b.gml" "$work/c.gml"
press ctrl+Tab a.gml # round the end
press ctrl+Tab b.gml
press ctrl+shift+Tab a.gml
press ctrl+shift+Tab c.gml
press ctrl+Next a.gml
press ctrl+Prior c.gml
press ctrl+Prior b.gml
# From the palette's tiles the same keys turn the tabs.
xdotool key --clearmodifiers F6
press ctrl+Tab c.gml
press ctrl+Next a.gml
# Nothing was typed into any of them on the way.
press ctrl+Tab b.gml
xdotool key --clearmodifiers alt+F4
for _ in $(seq 50); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not quit: unsaved changes?"
app_pid=

# Started again: the same three files, b current.
start_app
[ "$(xdotool getwindowname "$window")" = "b.gml - Tessavo" ] ||
    fail "the new start shows \"$(xdotool getwindowname "$window")\", not b.gml"
press ctrl+Tab c.gml
press ctrl+Tab a.gml
stop_app
echo "PASS: Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+Page Down / Up turn the tabs; the session comes back"
