#!/usr/bin/env bash
# End-to-end: the real program under a real X server. Click the Move Free tile, confirm its dialog
# with Return, copy the editor's text out through the clipboard and compare it. Then the keyboard
# alone: Ctrl+K, a GML name typed into Find Action, Return picks the action, Return is its Ok.
#
# Usage: move_free.sh PATH-TO-TESSAVO
# Exits 77 (skipped) when Xvfb, xdotool or xclip is missing.

set -u
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin tessavo-e2e-failure.png "${1:-${TESSAVO_BINARY:-}}" Xvfb xdotool xclip
start_xvfb 1024x768x24

"$binary" >"$work/app.log" 2>&1 &
app_pid=$!

window=$(timeout 15 xdotool search --sync --name '^Tessavo$' 2>/dev/null | head -n1)
[ -n "$window" ] || fail "the main window did not appear"
sleep 0.5 # let the first paint and layout settle

read -r width height < <(xdotool getwindowgeometry --shell "$window" |
    awk -F= '/^WIDTH/{w=$2} /^HEIGHT/{h=$2} END{print w, h}')
# The palette column is 100 px wide left of the 24 px tab column, with a 2 px frame; Move Free's
# tile is at (36, 20) on the Move page, 24x24. The menu bar's height depends on the font, so aim
# at the tile's middle row, which leaves +-12 px for it.
menu_bar=24
tile_x=$((width - 24 - 100 + 2 + 36 + 12))
tile_y=$((menu_bar + 2 + 20 + 12))
xdotool mousemove --window "$window" "$tile_x" "$tile_y" click 1

dialog=$(timeout 10 xdotool search --sync --name '^Move Free$' 2>/dev/null | head -n1)
[ -n "$dialog" ] || fail "clicking the Move Free tile at ($tile_x, $tile_y) opened no dialog"
sleep 0.3
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool key --clearmodifiers Return

for _ in $(seq 50); do
    xdotool search --name '^Move Free$' >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool search --name '^Move Free$' >/dev/null 2>&1 && fail "Return did not close the dialog"

xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --clearmodifiers ctrl+a ctrl+c
sleep 0.3
timeout 5 xclip -o -selection clipboard >"$work/text" 2>/dev/null || fail "the clipboard holds no text"

printf 'motion_set(0, 0);\n' >"$work/expected"
if ! cmp -s "$work/expected" "$work/text"; then
    echo "expected: $(od -c "$work/expected" | head -n3)"
    echo "got:      $(od -c "$work/text" | head -n3)"
    fail "the editor does not hold Move Free's text"
fi
echo "PASS: Move Free inserted motion_set(0, 0);"

xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --clearmodifiers ctrl+End # Select All left the caret at the start
xdotool key --clearmodifiers ctrl+k
sleep 0.3
xdotool type --delay 30 instance_create
sleep 0.3
xdotool key --clearmodifiers Return
dialog=$(timeout 10 xdotool search --sync --name '^Create Instance$' 2>/dev/null | head -n1)
[ -n "$dialog" ] || fail "Ctrl+K, instance_create and Return opened no Create Instance dialog"
sleep 0.3
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool key --clearmodifiers Return
for _ in $(seq 100); do
    xdotool search --name '^Create Instance$' >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool search --name '^Create Instance$' >/dev/null 2>&1 && fail "Return did not close Create Instance"

xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --clearmodifiers ctrl+a ctrl+c
printf 'motion_set(0, 0);\ninstance_create(0, 0, No object);\n' >"$work/expected"
# A loaded machine may take a moment to hand the new text to the clipboard.
for _ in $(seq 50); do
    timeout 5 xclip -o -selection clipboard >"$work/text" 2>/dev/null &&
        cmp -s "$work/expected" "$work/text" && break
    sleep 0.1
done
if ! cmp -s "$work/expected" "$work/text"; then
    echo "expected: $(od -c "$work/expected" | head -n5)"
    echo "got:      $(od -c "$work/text" | head -n5)"
    fail "Find Action did not insert Create Instance's text"
fi
echo "PASS: Ctrl+K, instance_create, Return, Return inserted Create Instance"
