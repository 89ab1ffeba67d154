#!/usr/bin/env bash
# End-to-end: the window keeps what the user set. Start, make the window larger, zoom in and
# choose the dark theme from the keyboard, quit; start again: the same size, the same zoom, the
# same colours (the same text paints the same pixels), and the settings file says so. Then
# --reset-settings gives the first-run look back.
#
# Usage: settings_kept.sh PATH-TO-TESSAVO
# Exits 77 (skipped) when Xvfb, openbox, xdotool or ImageMagick is missing.

set -u
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin tessavo-e2e-settings-failure.png "${1:-${TESSAVO_BINARY:-}}" Xvfb openbox xdotool import compare
start_xvfb 1280x800x24
conf="$XDG_CONFIG_HOME/Tessavo/Tessavo.conf"
e2e_on_fail() {
    [ -f "$conf" ] && sed 's/^/settings: /' "$conf"
}
start_openbox

# Starts the program and sets `window` once it is up and has the keyboard. Runs in this shell,
# not in a $(...) subshell, so that app_pid reaches wait_for_exit and the cleanup, and a failure
# here ends the test.
start_app() {
    "$binary" >"$work/app.log" 2>&1 &
    app_pid=$!
    window=$(timeout 15 xdotool search --sync --onlyvisible --pid "$app_pid" --name '^Tessavo$' 2>/dev/null | head -n1)
    [ -n "$window" ] || fail "the window did not appear"
    xdotool windowactivate --sync "$window" 2>/dev/null
    sleep 0.5
}

# Waits until the program has ended by itself (the settings are written on the way out).
wait_for_exit() {
    for _ in $(seq 50); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "the program did not quit"
    wait "$app_pid" 2>/dev/null
    app_pid=
}

size_of() {
    xdotool getwindowgeometry --shell "$1" | awk -F= '/^WIDTH/{w=$2} /^HEIGHT/{h=$2} END{print w "x" h}'
}

# The editor's first lines with a sample typed into them, then the typing undone so that
# nothing is left to save.
sample_of() {
    local window=$1 out=$2
    xdotool type --delay 30 'if (x) { show_message("W"); } // WWW'
    sleep 0.5
    import -window "$window" -crop 360x56+4+16 +repage "$out" 2>/dev/null || fail "no screenshot"
    xdotool key --clearmodifiers ctrl+a Delete
    sleep 0.2
}

# First run: the look of a first start, then the changes.
start_app
sample_of "$window" "$work/first-run.png"
xdotool windowsize --sync "$window" 900 640
xdotool key --clearmodifiers ctrl+plus ctrl+plus
xdotool key --clearmodifiers alt+e
sleep 0.3
xdotool key t
sleep 0.3
xdotool key d
sleep 0.5
sample_of "$window" "$work/changed.png"
size=$(size_of "$window")
xdotool key --clearmodifiers alt+F4
wait_for_exit
[ -f "$conf" ] || fail "quitting wrote no settings to $conf"
grep -qx 'zoom=2' "$conf" || fail "the settings keep no zoom of 2"
grep -qx 'theme=dark' "$conf" || fail "the settings keep no dark theme"
[ "$(compare -metric AE "$work/first-run.png" "$work/changed.png" null: 2>&1)" != 0 ] ||
    fail "zoom and theme changed nothing on the screen"

# Second run: as the first one was left.
start_app
[ "$(size_of "$window")" = "$size" ] || fail "the window is $(size_of "$window"), it was $size"
sample_of "$window" "$work/second-run.png"
difference=$(compare -metric AE "$work/changed.png" "$work/second-run.png" null: 2>&1)
[ "$difference" = 0 ] || fail "the second run paints the sample differently ($difference pixels): zoom or theme not kept"
xdotool key --clearmodifiers alt+F4
wait_for_exit

# --reset-settings: the next start is a first start again.
"$binary" --reset-settings >"$work/reset.log" 2>&1 || fail "--reset-settings failed: $(cat "$work/reset.log")"
[ -f "$conf" ] && fail "--reset-settings left $conf"
start_app
sample_of "$window" "$work/after-reset.png"
difference=$(compare -metric AE "$work/first-run.png" "$work/after-reset.png" null: 2>&1)
[ "$difference" = 0 ] || fail "after --reset-settings the sample differs from a first start ($difference pixels)"
xdotool key --clearmodifiers alt+F4
wait_for_exit
echo "PASS: size, zoom and theme kept between runs; --reset-settings starts afresh"
