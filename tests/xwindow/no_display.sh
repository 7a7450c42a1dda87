#!/usr/bin/env bash
# Without a display the game says why in words a player can act on, opens
# nothing, writes no settings file and ends with exit code 1.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$1" "$work/plumbo"
fail() { echo "no_display: $*" >&2; exit 1; }
# The environment, and what the message must say.
while IFS='|' read -r env want; do
  rc=0
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR HOME="$work" $env ./plumbo) 2>"$work/err" || rc=$?
  [ "$rc" = 1 ] || fail "with '$env' the game ended with $rc, not 1"
  # Its own words and nothing else (no library's complaint about the
  # environment); a sanitizer build's closing report is no part of the game's.
  said=$(sed '/^-----/,$d' "$work/err")
  [ "$said" = "plumbo: $want" ] || fail "with '$env' it said: $said"
  [ ! -e "$work/plumbo.cfg" ] || fail "with '$env' it wrote a settings file"
done <<'CASES'
|Cannot open the display: DISPLAY is not set; start Plumbo from a desktop session.
DISPLAY=|Cannot open the display: DISPLAY is not set; start Plumbo from a desktop session.
DISPLAY=:5917|Cannot open the display :5917: no display server answers there.
CASES
echo "no_display: ok"
