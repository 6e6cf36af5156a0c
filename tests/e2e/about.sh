#!/usr/bin/env bash
# "&Informacje..." opens the About window "O Programie" with its text and its
# bouncing ball; the simulation waits while it is open and runs again once it
# is closed, with Escape or with the window's close request.
#
#   about.sh PLIMO CLOSE_REQUEST
set -euo pipefail
source "$(dirname "$0")/lib.sh"
plimo=$1
close_request=$2

wait_time=10   # seconds for a window to show or go, or for a view to change
settle=0.5     # seconds the simulation view must stay the same

# Region GEOM of window WIN differs between FILE and a new screenshot.
moved_from() {
    shot "$E2E_TMP/now.png" "$3"
    [ "$(differing "$1" "$E2E_TMP/now.png" "$2")" -gt 0 ]
}
window_gone() { ! window_shown "$1"; }
# Window WIN shows black text where the About text belongs; leaves its screenshot in about.png.
shows_text() {
    shot "$E2E_TMP/about.png" "$1"
    [ "$(count_colour "$E2E_TMP/about.png" "$ABOUT_TEXT" black 20%)" -gt 100 ]
}

# Opens the About window, checks it, and leaves its id in `about`.
open_about() {
    local before
    before=$(windows_titled "$ABOUT_TITLE")
    click "${BUTTON_INFORMACJE[@]}"
    about=$(wait_window "$ABOUT_TITLE" "$wait_time" "$before") || fail "no window \"O Programie\""

    wait_until "$wait_time" shows_text "$about" || fail "the About window shows no text"
    wait_until "$wait_time" moved_from "$E2E_TMP/about.png" "$ABOUT_BALL" "$about" \
        || fail "the ball of the About window does not move"

    shot "$E2E_TMP/main1.png"
    sleep "$settle"
    shot "$E2E_TMP/main2.png"
    [ "$(differing "$E2E_TMP/main1.png" "$E2E_TMP/main2.png" "$SIM_VIEW")" -eq 0 ] \
        || fail "the simulation went on while the About window was open"
}

# After the About window has gone, the simulation runs again.
expect_running_again() {
    wait_until "$wait_time" window_gone "$about" || fail "$1 did not close the About window"
    wait_until "$wait_time" moved_from "$E2E_TMP/main2.png" "$SIM_VIEW" "$PLIMO_WIN" \
        || fail "the simulation did not run again after $1"
    wait_until "$wait_time" not paused || fail "\"Start.\" still enabled after $1"
}

plimo_start "$plimo"
step "open About, close it with Escape"
open_about
xdotool windowfocus --sync "$about"
xdotool key Escape
expect_running_again Escape

step "open About again, close it with its close request"
open_about
"$close_request" "$about" || fail "close_request could not send to window $about"
expect_running_again "the close request"
echo "about: ok"
