#!/usr/bin/env bash
# The X servers the tests run on never reset: one resets when its last client
# leaves, refuses new clients meanwhile and forgets its state, so a program
# started just then ends for want of a display. Each server is checked by
# clients that come one after another, each its only client: one sets a
# property on the root window and leaves, the next must find it.
#
#   x_servers.sh
set -euo pipefail
source "$(dirname "$0")/lib.sh"

rounds=5   # clients that leave the server empty, each followed by one that looks

# Sets and reads back the property over ROUNDS lone clients of display DISPLAY.
keeps_state() {
    local display=$1 round value
    for ((round = 1; round <= rounds; round++)); do
        DISPLAY=$display xprop -root -f _PLIMO_KEPT 8s -set _PLIMO_KEPT "round $round" 2>&1 \
            || fail "$2: the setting client was refused in round $round"
        value=$(DISPLAY=$display xprop -root _PLIMO_KEPT 2>&1) \
            || fail "$2: a client was refused after the last one left (round $round): $value"
        [[ $value == *"\"round $round\""* ]] \
            || fail "$2: the server forgot its state when its last client left (round $round): $value"
    done
    step "$2: kept its state over $rounds clients that left it empty"
}

# the X server, and what it is
x_server_start -screen 0 640x480x24 || fail "no X server of the test's own"
cases=(
    "$DISPLAY|the display the tests run on (CTest's fixture test_display)"
    "$X_SERVER|an X server of a test's own (x_server_start)"
)
for row in "${cases[@]}"; do
    keeps_state "${row%%|*}" "${row#*|}"
done
echo "x_servers: ok"
