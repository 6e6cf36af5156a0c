#!/usr/bin/env bash
# The program ends promptly and cleanly when its display goes away while it
# runs (the X server killed, or the server closing its connection) with one
# line and exit code 1, and on SIGTERM, SIGINT and SIGHUP (the terminal
# closed) with 143, 130 and 129: running, paused (the event loop sleeps until
# something arrives) and with the About window's modal loop open. Each case runs on an X server of the test's own,
# which it may kill. The times are from the action to the end of the process.
#
#   display_loss.sh PLIMO EXIT_STATUS
# shellcheck disable=SC1111  # „ ” in the patterns are the program's own Polish quotation marks
set -euo pipefail
source "$(dirname "$0")/lib.sh"
plimo=$1
exit_status=$2

exit_timeout=20       # seconds for the program to end; a hang or busy loop fails the case
SUMMARY=()

# Starts an X server of the test's own and points DISPLAY at it.
start_server() {
    x_server_start -screen 0 1024x768x24 || fail "Xvfb did not start"
    export DISPLAY=$X_SERVER
}

# Ends the test's X server the way a crash does, then clears the socket and
# lock file it had no chance to remove.
kill_server() {
    local n=${DISPLAY#:}
    kill -KILL "$X_SERVER_PID"
    x_server_stop
    rm -f "/tmp/.X11-unix/X$n" "/tmp/.X$n-lock"
}

# Starts the program under exit_status on the private server; PLIMO_REAL is its pid.
start_plimo() {
    rm -f "$E2E_TMP/record"
    plimo_start "$exit_status" "$E2E_TMP/record" "$plimo"
    PLIMO_REAL=$(sed -n 's/^pid //p' "$E2E_TMP/record")
    [ -n "$PLIMO_REAL" ] || fail "no pid recorded"
}

# Pauses the simulation with "&Pauza" and waits until it shows.
pause() {
    click "${BUTTON_PAUZA[@]}"
    wait_until 10 paused || fail "the simulation did not pause"
}

# Waits for the end after ACTION..., times it and checks the exit code and the
# output: with PATTERN, its first line matches; without, there is none.
#   expect_end NAME CODE PATTERN ACTION...
expect_end() {
    local name=$1 code=$2 pattern=$3; shift 3
    local started ended waited=0 status first
    started=$(date +%s%N)
    "$@"
    wait_exit "$exit_timeout" || waited=$?
    if [ "$waited" -eq 124 ]; then
        kill -KILL "$PLIMO_REAL" 2>/dev/null || true
        fail "$name: still running ${exit_timeout}s later"
    fi
    status=$(sed -n 2p "$E2E_TMP/record")
    ended=$(sed -n 's/^ended //p' "$E2E_TMP/record")
    first=$(head -n1 "$E2E_TMP/plimo.out")
    [ "$status" = "exit $code" ] || fail "$name: ended with '$status', expected 'exit $code'; output: $(cat "$E2E_TMP/plimo.out")"
    if [ -n "$pattern" ]; then
        [[ $first =~ $pattern ]] || fail "$name: the first line does not match '$pattern': $first"
        [ "$(wc -l <"$E2E_TMP/plimo.out")" -ge 2 ] || fail "$name: no detail after the first line"
    else
        [ ! -s "$E2E_TMP/plimo.out" ] || fail "$name: printed: $(cat "$E2E_TMP/plimo.out")"
    fi
    SUMMARY+=("$(printf '%-28s exit %3d  %5d ms  %s' "$name" "$code" $(((ended - started) / 1000000)) "$first")")
    step "$name: ok"
}

lost="^plimo: połączenie z ekranem X „:[0-9]+” zostało zerwane"

start_server
start_plimo
expect_end "server killed, running" 1 "$lost" kill_server

start_server
start_plimo
pause
expect_end "server killed, paused" 1 "$lost" kill_server

start_server
start_plimo
expect_end "connection closed by server" 1 "$lost" xdotool windowkill "$PLIMO_WIN"

start_plimo
expect_end "SIGTERM, running" 143 "" kill -TERM "$PLIMO_REAL"

start_plimo
pause
expect_end "SIGTERM, paused" 143 "" kill -TERM "$PLIMO_REAL"

start_plimo
expect_end "SIGINT, running" 130 "" kill -INT "$PLIMO_REAL"

start_plimo
expect_end "SIGHUP, running" 129 "" kill -HUP "$PLIMO_REAL"

start_plimo
pause
expect_end "SIGHUP, paused" 129 "" kill -HUP "$PLIMO_REAL"

start_plimo
click "${BUTTON_INFORMACJE[@]}"
wait_window "$ABOUT_TITLE" >/dev/null || fail "the About window did not open"
expect_end "SIGTERM, About open" 143 "" kill -TERM "$PLIMO_REAL"

printf '%s\n' "${SUMMARY[@]}"
echo "display_loss: ok"
