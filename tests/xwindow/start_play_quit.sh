#!/usr/bin/env bash
# Start, a game with a move and a drop, F5 and Y: the program ends with 0 and
# the settings file is written beside it. The window carries the game's icon
# for task bars and window lists.
source "$(dirname "$0")/lib.sh" "$1" start_play_quit
start_game
win=$(wait_window Plumbo)
# 64 x 64 pixels of 32-bit ARGB, transparent around the pieces, opaque on them.
xprop -notype -id "$win" -f _NET_WM_ICON 32c _NET_WM_ICON | python3 -c '
import sys
text = sys.stdin.read()
if "=" not in text: sys.exit("no icon: " + text.strip())
v = [int(x) for x in text.split("=", 1)[1].split(",")]
w, h, px = v[0], v[1], v[2:]
if (w, h) != (64, 64) or len(px) != w * h: sys.exit("icon of %d x %d with %d pixels" % (w, h, len(px)))
alphas = {p >> 24 for p in px}
if alphas != {0, 255}: sys.exit("icon alphas %s, not clear and opaque" % sorted(alphas))
if len({p for p in px if p >> 24}) < 3: sys.exit("icon with fewer than three colours")
' || fail "the window's icon is wrong"
xdotool windowfocus "$win" 2>/dev/null || true
keys F1 Left Up space Down
quit_game
[ -f "$GAME/plumbo.cfg" ] || fail "no settings file"
size=$(stat -c %s "$GAME/plumbo.cfg")
[ "$size" -ge 250 ] || fail "settings file of $size bytes"
# It starts with the players list and holds the default keys.
hex "$GAME/plumbo.cfg" | grep -q "065b6c6566745d0225" || fail "no [left] = 37 in the file"
echo "start_play_quit: ok"
