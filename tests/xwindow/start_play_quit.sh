#!/usr/bin/env bash
# Start, a game with a move and a drop, F5 and Y: the program ends with 0 and
# the settings file is written beside it.
source "$(dirname "$0")/lib.sh" "$1" start_play_quit
start_game
win=$(wait_window Plumbo)
xdotool windowfocus "$win" 2>/dev/null || true
keys F1 Left Up space Down
quit_game
[ -f "$GAME/plumbo.cfg" ] || fail "no settings file"
size=$(stat -c %s "$GAME/plumbo.cfg")
[ "$size" -ge 250 ] || fail "settings file of $size bytes"
# It starts with the players list and holds the default keys.
hex "$GAME/plumbo.cfg" | grep -q "065b6c6566745d0225" || fail "no [left] = 37 in the file"
echo "start_play_quit: ok"
