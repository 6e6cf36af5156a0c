# shellcheck shell=bash
# The one way the tests start an X server of their own, sourced by
# tests/e2e/lib.sh, tests/support/test-display and tests/support/with-xvfb:
# Xvfb on a display number it picks itself (-displayfd: two started at once
# never take the same), for local clients only, with -noreset, and with its
# input and output away from the caller's (so it can outlive the caller). Without -noreset an X server resets
# when its last client leaves and turns new connections away meanwhile: a
# program started just then fails for want of a display, and the server's
# state (properties of the root window) is gone.
#
#   x_server_start [XVFB_ARG...]   starts one and waits until it takes clients;
#                                  sets X_SERVER (":N") and X_SERVER_PID
#   x_server_stop [PID]            ends one (default the last started) and waits for it
#   x_server_stop_all              ends every one still running

X_SERVER_TIMEOUT=${X_SERVER_TIMEOUT:-20}  # seconds for a server to come up on a loaded machine
X_SERVER=
X_SERVER_PID=
X_SERVER_PIDS=()

# Starts Xvfb with XVFB_ARG... (e.g. -screen 0 1024x768x24). It writes its
# display number once it takes connections.
x_server_start() {
    local number_file tries
    number_file=$(mktemp)
    Xvfb -displayfd 3 -nolisten tcp -noreset "$@" 3>"$number_file" </dev/null >/dev/null 2>&1 &
    X_SERVER_PID=$!
    X_SERVER_PIDS+=("$X_SERVER_PID")
    for ((tries = X_SERVER_TIMEOUT * 10; tries > 0; tries--)); do
        [ -s "$number_file" ] && break
        kill -0 "$X_SERVER_PID" 2>/dev/null || break
        sleep 0.1
    done
    X_SERVER=:$(head -n1 "$number_file")
    rm -f "$number_file"
    if [ "$X_SERVER" = : ]; then
        echo "Xvfb $* did not come up within ${X_SERVER_TIMEOUT}s" >&2
        x_server_stop "$X_SERVER_PID"
        return 1
    fi
}

# Ends the server PID (default the last started) and waits for it to go.
x_server_stop() {
    local pid=${1:-$X_SERVER_PID} kept=() other
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    for other in "${X_SERVER_PIDS[@]}"; do [ "$other" = "$pid" ] || kept+=("$other"); done
    X_SERVER_PIDS=("${kept[@]}")
    [ "$pid" != "$X_SERVER_PID" ] || X_SERVER_PID=
}

x_server_stop_all() {
    while [ ${#X_SERVER_PIDS[@]} -gt 0 ]; do x_server_stop "${X_SERVER_PIDS[0]}"; done
}
