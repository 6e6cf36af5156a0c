#!/usr/bin/env bash
# ./run without an X display fails at once, before building anything, with one
# line that says what is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

fail() { echo "run_without_display: FAIL: $*" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
code=0
env -u DISPLAY "$root/run" >"$scratch/out" 2>"$scratch/err" </dev/null || code=$?
[ "$code" -ne 0 ] || fail "./run succeeded without a display"
[ ! -s "$scratch/out" ] || fail "./run wrote to standard output: $(cat "$scratch/out")"
[ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "expected one line on standard error, got: $(cat "$scratch/err")"
grep -q DISPLAY "$scratch/err" || fail "the message does not name DISPLAY: $(cat "$scratch/err")"
echo "run_without_display: ok (exit code $code): $(cat "$scratch/err")"
