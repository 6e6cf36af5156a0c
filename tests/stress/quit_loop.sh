#!/usr/bin/env bash
# Alt+W over and over, as at the end of every lesson: each time the program is
# started, its window shown, Alt+W typed, and the program must end with exit
# code 0 and write nothing. What a failed quit wrote is shown in full.
#
#   quit_loop.sh PLIMO [COUNT]
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
plimo=$1
count=${2:-40}

exit_timeout=15   # seconds for the program to end once asked

failures=0
started=$SECONDS
for ((quit = 1; quit <= count; quit++)); do
    plimo_start "$plimo"
    hot_key alt+w
    code=0
    wait_exit "$exit_timeout" || code=$?
    if [ "$code" -eq 124 ]; then
        kill -KILL "$PLIMO_PID" 2>/dev/null || true
        wait "$PLIMO_PID" 2>/dev/null || true
        PLIMO_PID=
    fi
    if [ "$code" -ne 0 ] || [ -s "$E2E_TMP/plimo.out" ]; then
        failures=$((failures + 1))
        echo "quit $quit: exit code $code$([ "$code" -eq 124 ] && echo " (still running ${exit_timeout}s later)"); output:"
        sed 's/^/    /' "$E2E_TMP/plimo.out"
    fi
done
echo "$count quits with Alt+W in $((SECONDS - started)) s; $failures failed"
[ "$failures" -eq 0 ] || fail "$failures of $count quits with Alt+W did not end cleanly with exit code 0"
echo "quit_loop: ok"
