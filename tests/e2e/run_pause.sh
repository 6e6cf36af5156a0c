#!/usr/bin/env bash
# The simulation runs from start; "&Pauza" (button and Alt+P) freezes the view,
# "Start." sets it moving again.
#
#   run_pause.sh PLIMO CLOSE_REQUEST
set -euo pipefail
source "$(dirname "$0")/lib.sh"
plimo=$1

settle=0.5   # seconds a paused view must stay the same
motion=10    # seconds within which a running view must change

# The simulation view of a new screenshot differs from the one in FILE.
view_moved_from() {
    shot "$E2E_TMP/now.png"
    [ "$(differing "$1" "$E2E_TMP/now.png" "$SIM_VIEW")" -gt 0 ]
}

# Two screenshots taken `settle` apart show the same simulation view.
expect_still() {
    shot "$E2E_TMP/still1.png"
    sleep "$settle"
    shot "$E2E_TMP/still2.png"
    local changed
    changed=$(differing "$E2E_TMP/still1.png" "$E2E_TMP/still2.png" "$SIM_VIEW")
    [ "$changed" -eq 0 ] || fail "$1: $changed pixels of the view changed while paused"
}

step "start: the view animates at once"
plimo_start "$plimo"
shot "$E2E_TMP/first.png"
wait_until 5 not paused || fail "\"Start.\" is enabled while the simulation runs"
wait_until "$motion" view_moved_from "$E2E_TMP/first.png" || fail "the view did not change within ${motion}s"

step "\"&Pauza\" stops it"
click "${BUTTON_PAUZA[@]}"
wait_until 5 paused || fail "\"Start.\" did not become enabled after \"&Pauza\""
expect_still "after \"&Pauza\""

step "\"Start.\" moves it again"
shot "$E2E_TMP/paused.png"
click "${BUTTON_START[@]}"
wait_until "$motion" view_moved_from "$E2E_TMP/paused.png" || fail "the view stood still after \"Start.\""
wait_until 5 not paused || fail "\"Start.\" still enabled after it was pressed"

step "Alt+P pauses as well"
hot_key alt+p
wait_until 5 paused || fail "Alt+P did not pause"
expect_still "after Alt+P"

# A click at window-relative X, Y followed at once, in the same xdotool
# command, by KEYS: nothing idles in between.
click_then_key() {
    xdotool mousemove --sync $((WIN_X + $1)) $((WIN_Y + $2)) click 1 key "$3"
}

# Two clicks, one right after the other, in the same xdotool command.
click_click() {
    xdotool mousemove --sync $((WIN_X + $1)) $((WIN_Y + $2)) click 1 \
        mousemove --sync $((WIN_X + $3)) $((WIN_Y + $4)) click 1
}

# Returns once the program has handled all input sent so far: it handles
# events in order, so a tab switch shown on screen comes after them.
input_handled() {
    show_tab WIDOK
    show_tab KONTROLA
}

rounds=5   # quick sequences of each kind; each must take every press
step "\"Start.\" then Alt+P at once, $rounds times: each Alt+P pauses"
xdotool windowfocus --sync "$PLIMO_WIN"
for ((k = 1; k <= rounds; k++)); do
    click_then_key "${BUTTON_START[@]}" alt+p
    input_handled
    paused || fail "round $k: Alt+P right after \"Start.\" was ignored"
    expect_still "round $k: Alt+P right after \"Start.\""
done

step "\"Pauza\" then \"Start.\" at once, $rounds times: each Start runs"
for ((k = 1; k <= rounds; k++)); do
    click "${BUTTON_START[@]}"
    wait_until 5 not paused || fail "round $k: \"Start.\" did not run"
    click_click "${BUTTON_PAUZA[@]}" "${BUTTON_START[@]}"
    input_handled
    not paused || fail "round $k: \"Start.\" right after \"Pauza\" was ignored"
    shot "$E2E_TMP/before.png"
    wait_until "$motion" view_moved_from "$E2E_TMP/before.png" || fail "round $k: the view stood still"
    hot_key alt+p
    wait_until 5 paused || fail "round $k: Alt+P did not pause"
done
echo "run_pause: ok"
