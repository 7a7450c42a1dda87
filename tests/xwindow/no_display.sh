#!/usr/bin/env bash
# Without a display the game says why in words a player can act on, opens
# nothing, writes no settings file and ends with exit code 1.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
cp "$1" "$work/plumbo"
fail() { echo "no_display: $*" >&2; exit 1; }
# The environment, and what the message must say.
while IFS='|' read -r env want; do
  rc=0
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/run" $env ./plumbo) 2>"$work/err" || rc=$?
  [ "$rc" = 1 ] || fail "with '$env' the game ended with $rc, not 1"
  grep -qF "$want" "$work/err" || fail "with '$env' it said: $(cat "$work/err")"
  [ ! -e "$work/plumbo.cfg" ] || fail "with '$env' it wrote a settings file"
done <<'CASES'
|Cannot open the display: DISPLAY is not set; start Plumbo from a desktop session.
DISPLAY=|Cannot open the display: DISPLAY is not set
DISPLAY=:5917|Cannot open the display :5917: no display server answers there
CASES
echo "no_display: ok"
