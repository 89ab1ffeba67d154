# shellcheck shell=bash
# What the end-to-end tests share. Sourced by each of them, never run on its own.
#
# e2e_begin SHOT BINARY TOOL...  exits 77 (skipped) when a tool is missing and 1 without a program
#     to test; sets `binary`, and `work`, a folder that goes on exit with every process started
#     here. SHOT is the file name a failure's screenshot is kept under in $TMPDIR.
# start_xvfb WxHxD               a display of its own, and the program's settings in `work`.
# start_openbox                  a window manager on it.
# fail MESSAGE                   reports, keeps a screenshot, shows the program's log, exits 1;
#     a test that has more to show defines e2e_on_fail.

e2e_begin() {
    e2e_shot=$1
    binary=$2
    shift 2
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done
    if [ -z "$binary" ] || [ ! -x "$binary" ]; then
        echo "FAIL: no tessavo binary at '$binary'"
        exit 1
    fi
    work=$(mktemp -d)
    xvfb_pid=
    wm_pid=
    app_pid=
    trap e2e_cleanup EXIT
}

stop_app() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    app_pid=
}

e2e_cleanup() {
    stop_app
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}

fail() {
    echo "FAIL: $*"
    local shot="${TMPDIR:-/tmp}/$e2e_shot"
    if [ -n "${DISPLAY:-}" ] && command -v import >/dev/null 2>&1; then
        import -window root "$work/failure.png" 2>/dev/null &&
            cp "$work/failure.png" "$shot" &&
            echo "screenshot: $shot"
    fi
    [ -f "$work/app.log" ] && sed 's/^/app: /' "$work/app.log"
    declare -F e2e_on_fail >/dev/null && e2e_on_fail
    exit 1
}

start_xvfb() {
    # A display nobody uses: Xvfb writes its number to the fd we give it once it is ready.
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n1 "$work/display")"
    unset QT_QPA_PLATFORM # the test harness sets offscreen; these tests want the X server
    export QT_QPA_PLATFORM=xcb
    export XDG_RUNTIME_DIR="$work"
    export XDG_CONFIG_HOME="$work/config" # settings of its own, never the user's
    export XDG_STATE_HOME="$work/state"   # and recovery copies of its own
}

start_openbox() {
    export HOME="$work" # openbox reads and writes its settings there
    openbox >"$work/wm.log" 2>&1 &
    wm_pid=$!
    sleep 0.5
}
