# shellcheck shell=bash
# The per-machine cache, sourced by the build scripts: what takes minutes to
# make and comes out the same for the same inputs (the toolkit cross-compiled
# for Windows, GoogleTest for Windows, a clean Wine prefix...) is made once per
# machine, outside any clone, and shared by every clone and build tree.
#
# An entry is the folder $PLIMO_CACHE/NAME-KEY, KEY a hash of everything that
# makes it (its script, flags, compiler and tool versions), so a change to any
# of them makes a new entry and never reuses a stale one. It is made under an
# exclusive lock and counts only once its .complete mark is written last: two
# clones at once wait for each other, and an entry whose making was killed is
# made again from scratch. A maker that fetches from Debian's archive updates
# the package lists when a fetch fails (scripts/lib/apt-source.sh), so an
# entry stopped at any point is made on the next run.

PLIMO_CACHE=${PLIMO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/plimo}

# Prints a short key for its arguments (texts that make an entry).
cache_key() {
  printf '%s\n' "$@" | sha256sum | cut -c1-16
}

# Makes sure entry NAME with KEY exists, running MAKER FOLDER [ARGS...] to fill
# an empty FOLDER when it does not; prints the entry's folder on stdout and
# says on stderr whether it was reused or made. Call it as a plain assignment,
# folder=$(cache_entry ...), never inside if, && or ||: bash ignores set -e
# throughout such a test, and a failed step of MAKER would go unnoticed.
cache_entry() {
  local name=$1 key=$2 maker=$3
  shift 3
  local entry=$PLIMO_CACHE/$name-$key
  if [ -f "$entry/.complete" ]; then
    echo "cache: $name reused (key $key) from $entry" >&2
    echo "$entry"
    return 0
  fi
  mkdir -p "$PLIMO_CACHE"
  # set -e again: a command substitution, which is how callers take the
  # folder, clears it, and a failed step must never leave an entry marked made.
  # (Nor may the subshell's status be tested with || or if: that would turn
  # set -e off inside it.)
  local status
  (
    set -e
    flock 9
    # Another clone may have made it while this one waited for the lock.
    if [ -f "$entry/.complete" ]; then
      echo "cache: $name reused (key $key) from $entry" >&2
      exit 0
    fi
    echo "cache: $name not cached (key $key): making it in $entry" >&2
    # Never through a mount a killed maker may have left inside (a Debian
    # system's /proc): only what lies on the cache's own file system goes.
    rm -rf --one-file-system "$entry"
    mkdir -p "$entry"
    "$maker" "$entry" "$@" >&2
    touch "$entry/.complete"
    echo "cache: $name made (key $key)" >&2
  ) 9>"$entry.lock"
  status=$?
  if [ "$status" -ne 0 ]; then
    echo "cache: making $name failed (exit code $status)" >&2
    return "$status"
  fi
  echo "$entry"
}
