# shellcheck shell=bash
# Debian source packages for the Windows builds, sourced by
# scripts/build-fox-windows and scripts/build-mesa-windows: apt-get source
# needs a deb-src entry for the running release and package lists that know
# the package. Either may be missing or stale, after a run stopped during
# apt-get update or a mirror that moved on; so every look-up or fetch that
# fails updates the lists once, says so, and tries again.

apt_source_as_root=()
[ "$(id -u)" -eq 0 ] || apt_source_as_root=(sudo)

# Adds a deb-src entry for the running release if there is none. The file is
# written whole or not at all: a half-written one would break every apt-get.
add_deb_src() {
  grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/ && return 0
  local suite entry=/etc/apt/sources.list.d/plimo-src.sources
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  echo "Adding a deb-src entry for $suite" >&2
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$suite" | "${apt_source_as_root[@]}" tee "$entry.new" >/dev/null
  "${apt_source_as_root[@]}" mv "$entry.new" "$entry"
  update_package_lists "a deb-src entry was added"
}

# Updates the package lists, saying WHY.
update_package_lists() {
  echo "Updating the package lists: $1" >&2
  "${apt_source_as_root[@]}" apt-get update -qq >&2
}

# Runs COMMAND... (an apt look-up or fetch) with its output in LOG; if it
# fails, or CHECK (a command) then fails, updates the package lists and runs it
# once more. Returns 1 after the second failure, with what failed on stderr.
apt_with_fresh_lists() {
  local log=$1 check=$2
  shift 2
  if "$@" >"$log" 2>&1 && "$check"; then return 0; fi
  update_package_lists "\"$*\" failed ($(tail -n1 "$log"))"
  if "$@" >"$log" 2>&1 && "$check"; then return 0; fi
  echo "\"$*\" failed again after the update:" >&2
  tail -n 5 "$log" >&2
  return 1
}
