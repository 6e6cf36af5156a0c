#!/usr/bin/env bash
# Every shell script of the source tree passes shellcheck at severity warning.
# The scripts are found, not listed: files named *.sh and files whose first
# line starts a shell (#!... bash, sh or dash), among those git tracks or would
# track, or, outside a git checkout, every file but build/'s.
#
#   shell_scripts.sh SOURCE_DIR
set -euo pipefail

fail() { echo "shell_scripts: FAIL: $*" >&2; exit 1; }

root=${1:?usage: shell_scripts.sh SOURCE_DIR}
cd "$root"
command -v shellcheck >/dev/null || fail "no shellcheck (scripts/install-deps test installs it)"

# Prints the candidate files, one a line, relative to the source folder.
tree_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files --cached --others --exclude-standard
    else
        find . -path ./build -prune -o -path ./.git -prune -o -type f -print | sed 's|^\./||'
    fi
}

# A shell script: named *.sh, or its first line names a shell.
is_script() {
    local first
    [[ $1 == *.sh ]] && return 0
    IFS= read -r first <"$1" 2>/dev/null || true
    [[ $first =~ ^#!.*[/\ ](bash|sh|dash)([[:space:]]|$) ]]
}

scripts=()
while IFS= read -r file; do
    [ -f "$file" ] && is_script "$file" && scripts+=("$file")
done < <(tree_files | LC_ALL=C sort)
[ ${#scripts[@]} -gt 0 ] || fail "no shell scripts found under $root"

echo "shellcheck $(shellcheck --version | sed -n 's/^version: //p'), severity warning, ${#scripts[@]} scripts:"
printf '  %s\n' "${scripts[@]}"
shellcheck -S warning "${scripts[@]}" || fail "warnings above"
echo "shell_scripts: ok"
