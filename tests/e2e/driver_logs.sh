#!/usr/bin/env bash
# The drivers that throw events at the program (stress, monkey) keep their logs
# in the build tree unless told otherwise: started by hand from a source
# folder, they once left their pictures there, to be committed with it. Each
# is run from an empty folder, without --log-dir, against a program that ends
# at once (exit code 1); the folder must stay empty and the start's log be in the driver's
# default folder.
#
#   driver_logs.sh STRESS STRESS_LOG_DIR MONKEY MONKEY_LOG_DIR
set -euo pipefail

fail() { echo "driver_logs: FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=$work/start   # where each driver is started from
out=$work/out
mkdir "$start"

# driver, its default log folder
cases=(
    "$1 $2"
    "$3 $4"
)
for row in "${cases[@]}"; do
    read -r driver log_dir <<<"$row"
    name=$(basename "$driver")
    rm -f "$log_dir/plimo-1.log"
    code=0
    (cd "$start" && "$driver" --program /bin/false >"$out" 2>&1) || code=$?
    [ "$code" -ne 0 ] || fail "$name: a program that ends at once passed: $(cat "$out")"
    left=$(ls -A "$start")
    [ -z "$left" ] || fail "$name: wrote into the folder it was started from: $left"
    [ -f "$log_dir/plimo-1.log" ] || fail "$name: no log of the start in $log_dir"
    echo "$name: the start's log in $log_dir (exit code $code)"
done
echo "driver_logs: ok"
