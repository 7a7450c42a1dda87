#!/usr/bin/env bash
# Runs a test program as an unprivileged user (nobody), as players run the
# game: root may write any file and any folder, so some failures show only
# without it. Exits 77 (skipped) when not started as root: the ordinary run is
# then unprivileged already.
#   as_nobody.sh PROGRAM LSAN_SUPPRESSIONS [ARGS...]
set -euo pipefail
program=$1 suppressions=$2
shift 2
[ "$(id -u)" = 0 ] || { echo "not root: the ordinary run is the unprivileged one"; exit 77; }
# The build may lie in a folder nobody cannot enter: run a copy from one it can.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$suppressions" "$work/"
chmod 755 "$work" "$work/$(basename "$program")"
chmod 644 "$work/$(basename "$suppressions")"
cd /tmp
export LSAN_OPTIONS=suppressions=$work/$(basename "$suppressions")
exec setpriv --reuid=65534 --regid=65534 --clear-groups "$work/$(basename "$program")" "$@"
