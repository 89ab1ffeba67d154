# Sourced by the benchmark scripts. use_display NUMBER SIZE: the benchmark runs under Xvfb on
# $DISPLAY_NUMBER (default NUMBER, at SIZE, started here unless one is there) when Xvfb is
# installed, else on Qt's offscreen platform. An Xvfb started here is in $xvfb_pid, for the
# caller's cleanup; stop_display stops it.
xvfb_pid=

use_display() {
    if command -v Xvfb >/dev/null 2>&1; then
        display=":${DISPLAY_NUMBER:-$1}"
        if ! xdpyinfo -display "$display" >/dev/null 2>&1; then
            Xvfb "$display" -screen 0 "$2" >/dev/null 2>&1 &
            xvfb_pid=$!
            sleep 1
        fi
        export DISPLAY="$display"
        unset QT_QPA_PLATFORM
        echo "platform: xcb on Xvfb $display"
    else
        export QT_QPA_PLATFORM=offscreen
        echo "platform: offscreen"
    fi
}

stop_display() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
