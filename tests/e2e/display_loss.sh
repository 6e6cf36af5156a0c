#!/usr/bin/env bash
# The program ends promptly and cleanly when its display goes away while it
# runs (the X server killed, or the server closing its connection) with one
# line and exit code 1, and on SIGTERM, SIGINT and SIGHUP (the terminal
# closed) with 143, 130 and 129: running, paused (the event loop sleeps until
# something arrives) and with the About window's modal loop open; and when the
# server dies at any moment of its start-up (0 to 100 ms after it was started,
# in 10-ms steps), with one line and exit code 1. Each case runs on an X
# server of the test's own, which it may kill. The times are from the action
# to the end of the process.
#
#   display_loss.sh PLIMO EXIT_STATUS
# shellcheck disable=SC1111  # „ ” in the patterns are the program's own Polish quotation marks
set -euo pipefail
source "$(dirname "$0")/lib.sh"
plimo=$(realpath "$1")
exit_status=$(realpath "$2")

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

# The program under exit_status has ended: the record says how.
recorded() { [ -n "$(sed -n 2p "$E2E_TMP/record" 2>/dev/null)" ]; }

# Kills the X server MS milliseconds after the program was started on it,
# wherever its start-up is then (connecting, the toolkit setting up the
# connection, the OpenGL check, the first windows), and checks that it ended
# with exit code 1 and a line of its own: unreachable before it connected,
# the connection lost after. Never a signal, never a core file.
#   expect_lost_at MS
expect_lost_at() {
    local ms=$1 n status first runner
    x_server_start -screen 0 1024x768x24 || fail "Xvfb did not start"
    n=${X_SERVER#:}
    rm -f "$E2E_TMP/record" "$E2E_TMP"/core*
    (cd "$E2E_TMP" && ulimit -c unlimited && DISPLAY=$X_SERVER "$exit_status" record "$plimo" >out 2>&1 </dev/null) &
    runner=$!
    sleep "$(printf '0.%03d' "$ms")"
    kill -KILL "$X_SERVER_PID"
    x_server_stop
    rm -f "/tmp/.X11-unix/X$n" "/tmp/.X$n-lock"
    wait_until "$exit_timeout" recorded || true
    status=$(sed -n 2p "$E2E_TMP/record")
    if [ -z "$status" ]; then
        kill -KILL "$(sed -n 's/^pid //p' "$E2E_TMP/record")" 2>/dev/null || true
        wait "$runner" || true
        fail "server killed ${ms} ms after the start: still running ${exit_timeout}s later"
    fi
    wait "$runner" || true
    first=$(head -n1 "$E2E_TMP/out")
    [ "$status" = "exit 1" ] || fail "server killed ${ms} ms after the start: ended with '$status'; output: $(cat "$E2E_TMP/out")"
    ! ls "$E2E_TMP"/core* >/dev/null 2>&1 || fail "server killed ${ms} ms after the start: a core file"
    [[ $first =~ $lost || $first =~ ^plimo:\ nie\ można\ połączyć\ się\ z\ ekranem\ X ]] \
        || fail "server killed ${ms} ms after the start: the first line is not the program's: $first"
    SUMMARY+=("$(printf '%-28s exit   1  %s' "server killed at ${ms} ms" "${first:0:60}")")
    step "server killed ${ms} ms after the start: ok"
}

for ms in 0 10 20 30 40 50 60 70 80 90 100; do expect_lost_at "$ms"; done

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
