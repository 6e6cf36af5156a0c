#!/usr/bin/env bash
# Every way out ends the program with exit code 0: the "&Wyjście" button, its
# hot key Alt+W, and the window's close request (the title bar's close box).
#
#   quit.sh PLIMO CLOSE_REQUEST
set -euo pipefail
source "$(dirname "$0")/lib.sh"
plimo=$1
close_request=$2

exit_timeout=15   # seconds for the program to end once asked

# Waits for the program to end and checks its exit code; $1 names the way out.
expect_clean_exit() {
    local code=0
    wait_exit "$exit_timeout" || code=$?
    [ "$code" -ne 124 ] || fail "$1: still running ${exit_timeout}s later"
    [ "$code" -eq 0 ] || fail "$1: exit code $code; output: $(cat "$E2E_TMP/plimo.out")"
}

step "\"&Wyjście\" clicked"
plimo_start "$plimo"
click "${BUTTON_WYJSCIE[@]}"
expect_clean_exit "\"&Wyjście\""

step "Alt+W"
plimo_start "$plimo"
hot_key alt+w
expect_clean_exit "Alt+W"

step "the window's close request"
plimo_start "$plimo"
"$close_request" "$PLIMO_WIN" || fail "close_request could not send to window $PLIMO_WIN"
expect_clean_exit "close request"
echo "quit: ok"
