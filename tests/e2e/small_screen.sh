#!/usr/bin/env bash
# On a screen too small for the window, with no window manager to move it, the
# window keeps its top-left corner on the screen, so its top edge and the
# panel's tabs and buttons can be reached; along a side where it fits it stays
# centred, and its size does not change. Each screen is a private Xvfb.
#
#   small_screen.sh PLIMO CLOSE_REQUEST
set -euo pipefail
source "$(dirname "$0")/lib.sh"
plimo=$1

window_width=595 window_height=470
screen_timeout=10   # seconds for a private Xvfb to accept clients

XVFB_PID=
# Ends the program first (lib.sh), then the private X server.
cleanup() {
    e2e_cleanup
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
}
trap cleanup EXIT

# Starts a private Xvfb with one WIDTHxHEIGHT screen and points DISPLAY at it;
# the server picks a free display number itself.
start_screen() {
    local number_file="$E2E_TMP/display"
    : >"$number_file"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    XVFB_PID=$!
    wait_until "$screen_timeout" test -s "$number_file" || fail "no Xvfb for a $1 screen"
    export DISPLAY=":$(head -1 "$number_file")"
    wait_until "$screen_timeout" xdpyinfo >/dev/null 2>&1 || fail "Xvfb $DISPLAY does not answer"
}

# Ends the program and the private X server.
stop_screen() {
    kill "$PLIMO_PID" 2>/dev/null || true
    wait "$PLIMO_PID" 2>/dev/null || true
    PLIMO_PID=
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
}

# screen, expected left and top edge of the window
cases=(
    "320x240  0 0"     # too small both ways: the corner at the screen's corner
    "800x300  102 0"   # wide enough: centred across, top edge at the top
    "400x600  0 65"    # tall enough: left edge at the left, centred down
)
for row in "${cases[@]}"; do
    read -r screen left top <<<"$row"
    step "a $screen screen"
    start_screen "$screen"
    plimo_start "$plimo"
    [ "$WIN_X" -eq "$left" ] && [ "$WIN_Y" -eq "$top" ] \
        || fail "$screen: top-left corner at ($WIN_X, $WIN_Y), expected ($left, $top)"
    [ "$WIN_W" -eq "$window_width" ] && [ "$WIN_H" -eq "$window_height" ] \
        || fail "$screen: size ${WIN_W}x$WIN_H, expected ${window_width}x$window_height"
    stop_screen
done
echo "small_screen: ok"
