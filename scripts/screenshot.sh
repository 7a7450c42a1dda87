#!/usr/bin/env bash
# Makes docs/screenshot.png: the built game under a private Xvfb, a few pieces
# into a game, the window captured with ImageMagick.
#   bash scripts/screenshot.sh [PLUMBO]   (default: build/release/window/plumbo)
set -euo pipefail
cd "$(dirname "$0")/.."
plumbo=$(readlink -f "${1:-build/release/window/plumbo}")
[ -x "$plumbo" ] || { echo "build the game first: bash scripts/play.sh" >&2; exit 1; }
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work
exec 5> >(cat > "$work/display")
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -1 "$work/display")
cp "$plumbo" "$work/plumbo"
(cd "$work" && exec ./plumbo 2>/dev/null) &
for _ in $(seq 100); do
  win=$(xdotool search --onlyvisible --name '^Plumbo$' 2>/dev/null | head -1 || true)
  [ -n "$win" ] && break
  sleep 0.05
done
xdotool windowfocus "$win" 2>/dev/null || true
press() { for k in "$@"; do xdotool key "$k"; sleep 0.05; done; }
press F1
for moves in "Left Left Left Left" "Right Right Right Right" "Up Left Left" "Up Right Right Right" "" "Up Up Left"; do
  # shellcheck disable=SC2086
  press $moves space Down
done
press F3
sleep 0.3
import -window "$win" docs/screenshot.png
echo "wrote docs/screenshot.png"
