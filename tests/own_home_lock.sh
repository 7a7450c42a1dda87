#!/usr/bin/env bash
# Runs a test that starts the real game with a one-copy folder of its own in
# the user's home. Besides the folder its environment names, the game locks
# <home>/.cache/plumbo, with the home from the password database, which no
# environment changes: a game this user runs meanwhile, or another test run of
# the same user, would be the test's first copy there. In a private mount
# namespace a fresh folder stands in that place, so only the test's own copies
# meet in it. Where no such namespace can be had, the test runs as it is.
#   own_home_lock.sh COMMAND [ARGS...]
set -euo pipefail
if [ "${1:-}" = --inside ]; then
  shift
  own=$(mktemp -d)
  mount --bind "$own" "$PLUMBO_HOME_LOCK_DIR"
  rc=0
  "$@" || rc=$?
  umount "$PLUMBO_HOME_LOCK_DIR" 2>/dev/null || true
  rm -rf "$own"
  exit $rc
fi
home=$(getent passwd "$(id -u)" | cut -d: -f6 || true)
if [ -n "$home" ] && [ -d "$home" ]; then
  if [ "$(id -u)" = 0 ]; then
    ns=(unshare --mount --propagation private)
  else
    ns=(unshare --user --map-current-user --mount --propagation private)
  fi
  if "${ns[@]}" true 2>/dev/null; then
    # The place must exist to be stood in for; the game makes it so anyway.
    [ -d "$home/.cache" ] || mkdir -m 700 "$home/.cache"
    [ -d "$home/.cache/plumbo" ] || mkdir -m 700 "$home/.cache/plumbo"
    export PLUMBO_HOME_LOCK_DIR=$home/.cache/plumbo
    exec "${ns[@]}" bash "$0" --inside "$@"
  fi
  echo "own_home_lock: no private mount namespace here: a game this user runs meanwhile takes part in the test" >&2
fi
exec "$@"
