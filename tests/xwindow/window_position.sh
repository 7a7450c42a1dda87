#!/usr/bin/env bash
# A stored window position that would leave the 446 x 439 window partly or
# wholly off the 1280 x 1024 screen is moved so the whole window is on it; one
# that fits is used as stored. Run with no window manager and under openbox
# (PLUMBO_WM).
source "$(dirname "$0")/lib.sh" "$1" window_position
wm=${PLUMBO_WM:-none}
while read -r left top want; do
  position_file "$GAME/plumbo.cfg" "$left" "$top"
  start_game
  win=$(wait_window Plumbo)
  got=""
  for _ in $(seq 40); do got=$(window_position "$win"); [ "$got" = "$want" ] && break; sleep 0.05; done
  [ "$got" = "$want" ] || fail "$wm: stored $left,$top: the window stands at $got, not $want"
  xdotool windowfocus "$win" 2>/dev/null || true
  quit_game
  [ "$(saved_position "$GAME/plumbo.cfg")" = "$want" ] || fail "$wm: stored $left,$top: saved $(saved_position "$GAME/plumbo.cfg")"
done <<'CASES'
100 50 100 50
834 585 834 585
5000 5000 834 585
-300 700 0 585
900 -40 834 0
-2147483648 2147483647 0 585
CASES
echo "window_position: ok"
