#!/usr/bin/env bash
# End-to-end: typed text survives a kill. Type into a file's tab and into an untitled tab, wait
# for the copies, kill -9 the program; the next start asks once about both, and Restore brings
# both texts back as unsaved documents while the file on disk stays as it was. Killed again and
# started again, Discard takes the copies away, and the start after that asks nothing.
#
# Usage: recovery_kill.sh PATH-TO-TESSAVO
# Exits 77 (skipped) when Xvfb, openbox, xdotool or xclip is missing.

set -u
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin tessavo-e2e-recovery-failure.png "${1:-${TESSAVO_BINARY:-}}" Xvfb openbox xdotool xclip
start_xvfb 1280x800x24
recovery="$XDG_STATE_HOME/Tessavo/recovery"
e2e_on_fail() {
    find "$recovery" -mindepth 1 -printf '%M %s %f\n' 2>/dev/null | sed 's/^/recovery: /'
}
start_openbox

# Starts the program and sets `window` once a window named `name` (a pattern) is up; it gets the
# keyboard unless a question is expected over it, which takes the keyboard itself.
start_app() {
    local name=$1
    shift
    "$binary" "$@" >>"$work/app.log" 2>&1 &
    app_pid=$!
    window=$(timeout 15 xdotool search --sync --onlyvisible --pid "$app_pid" --name "$name" 2>/dev/null | head -n1)
    [ -n "$window" ] || fail "no window named $name"
    [ "${asked:-}" = yes ] || xdotool windowactivate --sync "$window" 2>/dev/null
    sleep 0.5
}

kill_app() {
    kill -9 "$app_pid"
    wait "$app_pid" 2>/dev/null
    app_pid=
}

# The window's name, once it has settled to `expected`, else what it is.
wait_for_title() {
    local expected=$1 name=
    for _ in $(seq 30); do
        name=$(xdotool getwindowname "$window" 2>/dev/null)
        [ "$name" = "$expected" ] && break
        sleep 0.1
    done
    printf '%s' "$name"
}

editor_text() {
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 0.3
    timeout 5 xclip -o -selection clipboard 2>/dev/null
    xdotool key --clearmodifiers ctrl+End
}

copies() {
    find "$recovery" -name '*.copy' 2>/dev/null | wc -l
}

# Waits for the recovery question and answers it with `keys`.
answer_question() {
    local question
    question=$(timeout 10 xdotool search --sync --onlyvisible --name '^Restore Unsaved Text$' 2>/dev/null | head -n1)
    [ -n "$question" ] || fail "the start after a kill did not ask about the unsaved text"
    xdotool windowactivate --sync "$question" 2>/dev/null
    sleep 0.3
    xdotool key --clearmodifiers "$@"
    sleep 0.5
}

type_and_kill() {
    start_app 'player\.gml' "$work/player.gml"
    xdotool key --clearmodifiers ctrl+End
    xdotool type --delay 30 'hp = 3;'
    xdotool key --clearmodifiers ctrl+n
    [ "$(wait_for_title 'Tessavo')" = Tessavo ] || fail "Ctrl+N showed no new tab"
    xdotool type --delay 30 'lives = 9;'
    sleep 3
    [ "$(copies)" = 2 ] || fail "after 3 s there are $(copies) recovery copies, not 2"
    kill_app
}

printf 'x = 1;\n' >"$work/player.gml"
cp "$work/player.gml" "$work/player.before"

# 1. Restore: both texts come back, marked unsaved; the file is untouched.
type_and_kill
asked=yes start_app 'Tessavo'
answer_question Return
[ "$(wait_for_title 'player.gml* - Tessavo')" = 'player.gml* - Tessavo' ] ||
    fail "after Restore the window shows \"$(xdotool getwindowname "$window")\", not player.gml*"
[ "$(editor_text)" = "x = 1;
hp = 3;" ] || fail "the file's tab holds \"$(editor_text)\" after Restore"
cmp -s "$work/player.gml" "$work/player.before" || fail "Restore changed player.gml on disk"
xdotool key --clearmodifiers ctrl+Tab
[ "$(wait_for_title 'Untitled* - Tessavo')" = 'Untitled* - Tessavo' ] ||
    fail "the second tab is \"$(xdotool getwindowname "$window")\", not the restored untitled one"
[ "$(editor_text)" = 'lives = 9;' ] || fail "the untitled tab holds \"$(editor_text)\" after Restore"
# The restored documents keep their copies: a kill now loses nothing either.
[ "$(copies)" = 2 ] || fail "the restored documents have $(copies) copies, not 2"
kill_app

# 2. Discard: the copies go, and the next start asks nothing.
asked=yes start_app 'Tessavo'
answer_question Tab space
[ "$(copies)" = 0 ] || fail "Discard left $(copies) recovery copies"
[ "$(wait_for_title 'Tessavo')" = Tessavo ] || fail "after Discard the window shows a document"
kill_app
start_app 'Tessavo'
sleep 1
xdotool search --onlyvisible --name '^Restore Unsaved Text$' >/dev/null 2>&1 &&
    fail "the start after Discard asked again"
cmp -s "$work/player.gml" "$work/player.before" || fail "player.gml on disk changed"
stop_app
echo "PASS: typed text survives kill -9; Restore brings it back unsaved, Discard removes it"
