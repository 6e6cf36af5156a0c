#!/usr/bin/env bash
# When another client destroys the main window (a session manager, a crashed
# window manager; here `xdotool windowclose`, which under a bare Xvfb destroys
# the window), the program ends at once with exit code 0 and writes at most
# one line: running, and with the modal About window open.
#
#   window_destroyed.sh PLIMO CLOSE_REQUEST
set -euo pipefail
source "$(dirname "$0")/lib.sh"
plimo=$1

# Seconds from the window's end to the program's: 1, or more where CMake says
# so (the sanitizer build runs its leak check at exit, about 2 s).
exit_limit=${E2E_EXIT_LIMIT:-1}
output_limit=1    # lines the program may write meanwhile (stdout and stderr together)
wait_time=10      # seconds for the About window to show

# Destroys the main window and checks how the program ends; $1 names the case.
expect_quiet_exit() {
    local code=0 lines start
    xdotool windowclose "$PLIMO_WIN"
    start=$(date +%s%N)
    wait_exit "$exit_limit" || code=$?
    if [ "$code" -eq 124 ]; then
        lines=$(wc -l <"$E2E_TMP/plimo.out")
        fail "$1: still running ${exit_limit}s after its window was destroyed ($lines lines written)"
    fi
    [ "$code" -eq 0 ] || fail "$1: exit code $code; output: $(head -5 "$E2E_TMP/plimo.out")"
    lines=$(wc -l <"$E2E_TMP/plimo.out")
    [ "$lines" -le "$output_limit" ] || fail "$1: $lines lines written: $(head -5 "$E2E_TMP/plimo.out")"
    echo "$1: ended $(( ($(date +%s%N) - start) / 1000000 )) ms after its window, $lines lines written"
}

step "destroyed while the simulation runs"
plimo_start "$plimo"
expect_quiet_exit "running"

step "destroyed while \"O Programie\" is open"
plimo_start "$plimo"
before=$(xdotool search --name "$ABOUT_TITLE" 2>/dev/null | tr '\n' ' ') || true
click "${BUTTON_INFORMACJE[@]}"
wait_window "$ABOUT_TITLE" "$wait_time" "$before" >/dev/null || fail "no window \"O Programie\""
expect_quiet_exit "About open"
echo "window_destroyed: ok"
