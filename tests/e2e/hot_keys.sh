#!/usr/bin/env bash
# Right after the start, with nothing clicked, the hot keys answer at once:
# Alt+P pauses and Alt+W quits with exit code 0, printing nothing. On a display
# without a window manager the program takes the keyboard focus itself when
# its window shows; under openbox the manager gives it, as before. The pointer
# stays in a corner, off the window, so no focus follows it there. Each
# display has its own X server.
#
#   hot_keys.sh PLIMO [STARTS]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
plimo=$1
starts=${2:-5}

answer_timeout=10     # seconds for a hot key to show its effect on a loaded machine
wm_timeout=20         # seconds for the window manager to take the screen

# The window manager has taken over the screen: it names its check window on the root.
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# STARTS starts on the current display, each paused with Alt+P and ended with Alt+W.
hot_keys_answer() {
    local display=$1 start code
    for ((start = 1; start <= starts; start++)); do
        xdotool mousemove 0 0
        plimo_start "$plimo"
        wait_until "$answer_timeout" not paused || fail "$display, start $start: the simulation does not run"
        xdotool key alt+p
        wait_until "$answer_timeout" paused || fail "$display, start $start: Alt+P did not pause the simulation"
        xdotool key alt+w
        code=0
        wait_exit "$answer_timeout" || code=$?
        [ "$code" -ne 124 ] || fail "$display, start $start: Alt+W did not end the program"
        [ "$code" -eq 0 ] || fail "$display, start $start: Alt+W ended it with exit code $code"
        [ ! -s "$E2E_TMP/plimo.out" ] || fail "$display, start $start: printed: $(cat "$E2E_TMP/plimo.out")"
    done
    step "$display: Alt+P and Alt+W answered right after each of $starts starts"
}

x_server_start -screen 0 1024x768x24 || fail "Xvfb did not start"
export DISPLAY=$X_SERVER
hot_keys_answer "no window manager"

x_server_start -screen 0 1024x768x24 || fail "Xvfb did not start"
export DISPLAY=$X_SERVER
openbox --sm-disable >"$E2E_TMP/wm.out" 2>&1 &
wm_pid=$!
wait_until "$wm_timeout" wm_ready || fail "openbox did not start: $(cat "$E2E_TMP/wm.out")"
hot_keys_answer "openbox"
kill "$wm_pid" 2>/dev/null || true
wait "$wm_pid" 2>/dev/null || true

echo "hot_keys: ok"
