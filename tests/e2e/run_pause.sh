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
echo "run_pause: ok"
