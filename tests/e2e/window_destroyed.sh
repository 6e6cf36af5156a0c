#!/usr/bin/env bash
# Another client destroys one of the program's windows (a session manager, a
# crashed window manager; here `xdotool windowclose`, which under a bare Xvfb
# destroys the window). The main window gone, the program ends at once with
# exit code 0 and writes at most one line: running, and with the modal About
# window open. The About window gone, it ends as after its close box: the main
# window answers, the simulation runs again and Alt+W ends the program with 0,
# and nothing is written. Each case runs on an X server of the test's own.
#
#   window_destroyed.sh PLIMO CLOSE_REQUEST
set -euo pipefail
source "$(dirname "$0")/lib.sh"
plimo=$1

# Seconds from the window's end to the program's: 1, or more where CMake says
# so (the sanitizer build runs its leak check at exit, about 2 s).
exit_limit=${E2E_EXIT_LIMIT:-1}
output_limit=1    # lines the program may write meanwhile (stdout and stderr together)
wait_time=10      # seconds for the About window to show, or the main window to answer
quit_timeout=15   # seconds for the program to end after Alt+W

# Starts an X server of the test's own and points DISPLAY at it.
start_screen() {
    x_server_start -screen 0 1024x768x24 || fail "no Xvfb"
    export DISPLAY=$X_SERVER
}

stop_screen() { x_server_stop; }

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

# Opens "O Programie" and leaves its id in `about`.
open_about() {
    local before
    before=$(windows_titled "$ABOUT_TITLE")
    click "${BUTTON_INFORMACJE[@]}"
    about=$(wait_window "$ABOUT_TITLE" "$wait_time" "$before") || fail "no window \"O Programie\""
}

# The simulation view changes from the picture in FILE.
view_moved_from() {
    shot "$E2E_TMP/now.png"
    [ "$(differing "$1" "$E2E_TMP/now.png" "$SIM_VIEW")" -gt 0 ]
}

# Polls COMMAND... until it succeeds or SECONDS of wall time pass (a look at
# the screen takes seconds on a loaded machine: counting looks would not do).
within() {
    local deadline=$(( $(date +%s) + $1 )); shift
    until "$@"; do
        [ "$(date +%s)" -lt "$deadline" ] || return 1
        sleep "$E2E_POLL"
    done
}

# Destroys the About window: the main window must answer as after its close box.
expect_about_closed() {
    local start code=0
    xdotool windowclose "$about"
    start=$(date +%s%N)
    within "$wait_time" not window_shown "$about" || fail "$1: the About window is still shown"
    shot "$E2E_TMP/after.png"
    within "$wait_time" view_moved_from "$E2E_TMP/after.png" \
        || fail "$1: the simulation did not run again within ${wait_time}s; output: $(head -5 "$E2E_TMP/plimo.out")"
    within "$wait_time" not paused || fail "$1: \"Start.\" still enabled"
    echo "$1: running again $(( ($(date +%s%N) - start) / 1000000 )) ms after the About window was destroyed"
    hot_key alt+w
    wait_exit "$quit_timeout" || code=$?
    [ "$code" -ne 124 ] || fail "$1: Alt+W ignored"
    [ "$code" -eq 0 ] || fail "$1: Alt+W, exit code $code"
    [ ! -s "$E2E_TMP/plimo.out" ] || fail "$1: written: $(head -5 "$E2E_TMP/plimo.out")"
}

# what is destroyed, and when
cases=(
    "main while the simulation runs"
    "main while \"O Programie\" is open"
    "\"O Programie\""
)
for row in "${cases[@]}"; do
    step "destroyed: $row"
    start_screen
    plimo_start "$plimo"
    case $row in
        "main while the simulation runs") expect_quiet_exit "running" ;;
        "main while"*) open_about; expect_quiet_exit "About open" ;;
        *) open_about; expect_about_closed "About destroyed" ;;
    esac
    stop_screen
done
echo "window_destroyed: ok"
