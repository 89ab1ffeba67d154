#!/usr/bin/env bash
# End-to-end: an object of a copy of the demo project edited in its tab and saved. Set Alarm goes
# into the Create event through Find Action and its dialog, Ctrl+Z and Ctrl+Shift+Z take it out
# and back, the event's actions become one Execute Code action from the list's menu, and Ctrl+S
# writes the file: the bytes expected, a backup of the old ones beside the project.
#
# Usage: object_edit.sh PATH-TO-TESSAVO
# Exits 77 (skipped) when Xvfb, openbox or xdotool is missing.

set -u
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin tessavo-e2e-object-edit-failure.png "${1:-${TESSAVO_BINARY:-}}" Xvfb openbox xdotool
start_xvfb 1280x800x24
start_openbox

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cp -r "$source_dir/tests/data/projects/demo.gmx" "$work/demo.gmx"
object="$work/demo.gmx/objects/obj_player.object.gmx"
original=$(mktemp -p "$work")
cp "$object" "$original"

"$binary" "$work/demo.gmx/demo.project.gmx" >>"$work/app.log" 2>&1 &
app_pid=$!
window=$(timeout 15 xdotool search --sync --onlyvisible --pid "$app_pid" --name 'Tessavo$' 2>/dev/null | head -n1)
[ -n "$window" ] || fail "no window"
xdotool windowactivate --sync "$window" 2>/dev/null
sleep 0.5

# Waits until the window's title is `expected`.
title_is() {
    local expected=$1 name=
    for _ in $(seq 40); do
        name=$(xdotool getwindowname "$window" 2>/dev/null)
        [ "$name" = "$expected" ] && return
        sleep 0.1
    done
    fail "the title is \"$name\", not \"$expected\" ($2)"
}

key() {
    xdotool key --clearmodifiers "$@"
    sleep 0.3
}

# The project's panel opens with the keys in its filter box; Enter opens the object in its tab.
sleep 1
xdotool type --delay 20 obj_player
key Return
title_is "obj_player - Tessavo" "the object's tab"

# Find Action runs Set Alarm's tile; its dialog starts in the steps field.
key ctrl+k
xdotool type --delay 20 "Set Alarm"
key Return
sleep 0.5
key ctrl+a
xdotool type --delay 20 30
key Return
title_is "obj_player* - Tessavo" "Set Alarm inserted"
key ctrl+z
title_is "obj_player - Tessavo" "undone"
key ctrl+shift+z
title_is "obj_player* - Tessavo" "redone"

# Both actions selected, the list's menu: Convert to Code.
key ctrl+a
key Menu
key c
key ctrl+s
sleep 0.5
# The first save says once that GameMaker: Studio must reload the project.
key Return
title_is "obj_player - Tessavo" "saved"

cmp -s "$object" "$source_dir/tests/data/objects/saved/obj_player_create.object.gmx" ||
    fail "the saved object differs from the expected bytes: $(diff "$object" "$source_dir/tests/data/objects/saved/obj_player_create.object.gmx" | head -20)"
cmp -s "$original" "$work/demo.gmx/BACKUPS/obj_player.object.gmx.1" ||
    fail "no backup of the object as it was"
stop_app
echo "PASS: Set Alarm inserted, undone and redone, converted to code and saved as expected, after a backup"
