#!/usr/bin/env bash
# End-to-end: what a new user meets in the real window under a window manager. A file that cannot
# be read is reported over the window; the title names the file and marks changes; keys with Ctrl
# or Alt type nothing; the palette answers the keyboard; Enter on Cancel cancels; an action lands
# on a line of its own; quotes in a text make a valid string; a choice field keeps every key.
#
# Usage: first_steps.sh PATH-TO-TESSAVO
# Exits 77 (skipped) when Xvfb, openbox, xdotool or xclip is missing.

set -u
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin tessavo-e2e-first-steps-failure.png "${1:-${TESSAVO_BINARY:-}}" Xvfb openbox xdotool xclip
start_xvfb 1280x800x24
start_openbox

start_app() {
    "$binary" "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
}

# The window's name, once it has settled to `expected` (a fixed string), else what it is.
wait_for_title() {
    local window=$1 expected=$2 name=
    for _ in $(seq 30); do
        name=$(xdotool getwindowname "$window" 2>/dev/null)
        [ "$name" = "$expected" ] && break
        sleep 0.1
    done
    printf '%s' "$name"
}

# x, y, width and height of a window on the screen.
geometry_of() {
    xdotool getwindowgeometry --shell "$1" |
        awk -F= '/^X/{x=$2} /^Y/{y=$2} /^WIDTH/{w=$2} /^HEIGHT/{h=$2} END{print x, y, w, h}'
}

editor_text() {
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 0.3
    timeout 5 xclip -o -selection clipboard 2>/dev/null
}

# Opens the dialog titled `title` by typing `typed` into Find Action.
from_find_action() {
    local typed=$1 title=$2
    xdotool key --clearmodifiers ctrl+k
    sleep 0.3
    xdotool type --delay 50 "$typed"
    xdotool key --clearmodifiers Return
    dialog=$(timeout 10 xdotool search --sync --name "^$title\$" 2>/dev/null | head -n1)
    [ -n "$dialog" ] || fail "Find Action opened no $title dialog"
    sleep 0.3
}

# Return is the dialog's Ok: it closes.
return_closes() {
    xdotool key --clearmodifiers Return
    sleep 0.5
    xdotool search --name "^$1\$" >/dev/null 2>&1 && fail "Return did not close $1"
}

# 1. `tessavo missing.gml`: the read error stands over the main window.
start_app "$work/missing.gml"
error=$(timeout 15 xdotool search --sync --name '^Error$' 2>/dev/null | head -n1)
[ -n "$error" ] || fail "no \"Cannt't Read File!\" box for a missing file"
window=$(xdotool search --onlyvisible --name '^Tessavo$' 2>/dev/null | head -n1)
[ -n "$window" ] || fail "the main window did not appear"
sleep 0.5
read -r wx wy ww wh < <(geometry_of "$window")
read -r ex ey ew eh < <(geometry_of "$error")
cx=$((ex + ew / 2))
cy=$((ey + eh / 2))
if [ "$cx" -lt "$wx" ] || [ "$cx" -gt $((wx + ww)) ] || [ "$cy" -lt "$wy" ] || [ "$cy" -gt $((wy + wh)) ]; then
    fail "the read error at ($ex, $ey) is not over the window at ($wx, $wy) ${ww}x${wh}"
fi
xdotool windowfocus --sync "$error" 2>/dev/null
xdotool key --clearmodifiers Return
sleep 0.3
[ "$(wait_for_title "$window" Tessavo)" = Tessavo ] || fail "a file that was not read gave the title a name"
stop_app

# 2. A file from the command line: its name in the title, and a mark once it changes.
printf 'x = 1;\n' >"$work/player.gml"
start_app "$work/player.gml"
window=$(timeout 15 xdotool search --sync --name 'player\.gml' 2>/dev/null | head -n1)
[ -n "$window" ] || fail "no window titled with the file's name"
sleep 0.5
xdotool windowfocus --sync "$window" 2>/dev/null
title=$(wait_for_title "$window" "player.gml - Tessavo")
[ "$title" = "player.gml - Tessavo" ] || fail "title \"$title\" for an unchanged player.gml"

# 3. Keys with Ctrl or Alt type nothing: the text and the title stay as they were. Alt+F opens
# the File menu; Escape closes it and a second one leaves the menu bar.
xdotool key --clearmodifiers ctrl+1 ctrl+0 ctrl+equal ctrl+plus ctrl+minus ctrl+0 alt+x
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key --clearmodifiers Escape Escape
sleep 0.3
title=$(xdotool getwindowname "$window")
[ "$title" = "player.gml - Tessavo" ] || fail "keys with Ctrl or Alt changed the text (title \"$title\")"
[ "$(editor_text)" = "x = 1;" ] || fail "keys with Ctrl or Alt typed into the code: $(editor_text | od -c | head -n2)"
xdotool key --clearmodifiers ctrl+End
xdotool type --delay 50 'y'
title=$(wait_for_title "$window" "player.gml* - Tessavo")
[ "$title" = "player.gml* - Tessavo" ] || fail "title \"$title\" after a change"

# 4. The palette by keyboard: to main2, into the page, Enter on Set Alarm (its first tile);
# typing goes into the dialog's first field at once.
xdotool key --clearmodifiers ctrl+alt+Next ctrl+alt+Next F6 Return
dialog=$(timeout 10 xdotool search --sync --name '^Set Alarm$' 2>/dev/null | head -n1)
[ -n "$dialog" ] || fail "Enter on the first main2 tile opened no Set Alarm dialog"
sleep 0.3
xdotool type --delay 50 '30'
return_closes 'Set Alarm'

# 5. Tab to Cancel and press Enter: nothing is inserted. Tab goes down the dialog from the first
# field: the alarm choice, its menu button, Relative, Ok, Cancel.
xdotool key --clearmodifiers F6 Return
dialog=$(timeout 10 xdotool search --sync --name '^Set Alarm$' 2>/dev/null | head -n1)
[ -n "$dialog" ] || fail "the second Set Alarm dialog did not open"
sleep 0.3
xdotool type --delay 50 '99'
xdotool key --clearmodifiers Tab Tab Tab Tab Tab
sleep 0.2
xdotool key --clearmodifiers Return
sleep 0.5
xdotool search --name '^Set Alarm$' >/dev/null 2>&1 && fail "Enter on Cancel left the dialog open"

# The caret behind "y", at the end of its line's text: the alarm went on a line of its own.
expected=$(printf 'x = 1;\ny\nalarm[0] = 30;\n')
got=$(editor_text)
[ "$got" = "$expected" ] || fail "the editor holds $(printf '%s' "$got" | od -c | head -n3)"

# 6. Draw Text from Find Action with the caret inside "x = 1;": it lands on a new line below,
# and the double quotes typed into its text make a string in single quotes.
xdotool key --clearmodifiers ctrl+Home Right Right
from_find_action 'draw text' 'Draw Text'
xdotool type --delay 50 'Game "Over"'
return_closes 'Draw Text'

# 7. Splash Setting, its "open in:" menu typed into: every key stays in the field, the start of
# an entry selects it (no splash_set_main for "Normal Window"), and Enter is Ok. The caret is at
# the start of the "y" line, so the statements go in before it.
from_find_action 'splash setting' 'Splash Setting'
xdotool key --clearmodifiers Tab ctrl+a
xdotool type --delay 80 'norm'
sleep 0.3
return_closes 'Splash Setting'

expected=$(printf '%s\n' 'x = 1;' "draw_text(0, 0, 'Game \"Over\"');" 'splash_set_caption("");' \
    'splash_set_close_button(true);' 'splash_set_stop_mouse(true);' 'splash_set_stop_key(true);' \
    'splash_set_fullscreen(false);' 'y' 'alarm[0] = 30;')
got=$(editor_text)
[ "$got" = "$expected" ] || fail "the editor holds $(printf '%s' "$got" | od -c | head -n12)"
echo "PASS: read error over the window, title, no stray characters, palette keys, Enter on Cancel," \
    "actions on lines of their own, quotes, typing into a choice field"
