#!/usr/bin/env bash
# Sixtile in the real plumbo.exe under wine, as tests/xwindow/sixtile.sh plays
# it on Linux: chosen in the settings file, the empty board of hexagons before
# the first game, four zig-zag rows completed at once by the thirteenth
# upright straight piece, the wave above them come down to the floor, and the
# next piece centred in the preview, each hexagon read where the geometry
# puts it.
source "$(dirname "$0")/lib.sh" "$1" "$2" sixtile
sixtile_file "$GAME/plumbo.cfg"
export PLUMBO_PIECES=0000000000003054
start_game
win=$(wait_window Plumbo)
shot() { sleep 0.5; import -window "$win" "$1"; }

shot "$WORK/empty.png"
empty=$(python3 "$HEXBOARD_PY" board "$WORK/empty.png" 9 25) || fail "the empty board: $empty"
[ -z "$(tr -d '.\n' <<<"$empty")" ] || fail "the board before the first game is not empty: $empty"

upright_to() {
  local col=$1 moves=() i
  for ((i = col; i < 6; i++)); do moves+=(Left); done
  for ((i = 6; i < col; i++)); do moves+=(Right); done
  keys_to "$win" Down Down Down Up "${moves[@]}" space Down
}
keys_to "$win" F1
for col in 0 1 2 3 4 5 6 7 8 9 10 11; do upright_to "$col"; done
keys_to "$win" Left Left Left Left Left space Down
upright_to 12
shot "$WORK/cleared.png"
cp "$WORK/cleared.png" "$OUT/$NAME.png"
board=$(python3 "$HEXBOARD_PY" board "$WORK/cleared.png" 9 25) || fail "the board: $board"
[ "$(tail -2 <<<"$board")" = "$(printf '.3.3.........\n3.3..........')" ] || fail "the rows did not go: $(echo; echo "$board")"
[ -z "$(sed -n '13,26p' <<<"$board" | tr -d '.\n')" ] || fail "cells left in the middle: $(echo; echo "$board")"
[ "$(head -12 <<<"$board" | tr -cd 5 | wc -c)" = 4 ] || fail "no falling arch of four: $(echo; echo "$board")"
read -r piece left right top bottom < <(python3 "$HEXBOARD_PY" preview "$WORK/cleared.png" 181 25) || fail "the preview"
[ "$piece" = 4 ] || fail "the preview shows piece $piece, not the bee"
((left - right <= 1 && right - left <= 1 && top - bottom <= 1 && bottom - top <= 1)) ||
  fail "the bee is not centred: margins $left $right $top $bottom"
# The quit ends the game; its score qualifies for Sixtile's table, and the
# name goes there, not into Plumbo's.
keys_to "$win" F5
keys_to "$(wait_window confirm)" y
prompt=$(wait_window Prompt)
wait_foreground Prompt
xdotool mousemove --window "$prompt" 20 20 type --delay 80 "hexa"
sleep 0.3
keys_to "$prompt" Return
expect_exit "$GAME_PID" 0
tables=$(saved_tables "$GAME/plumbo.cfg") || fail "the saved file has not both tables"
grep -qx "PLU$(printf ' Quelp%.0s' 1 2 3 4 5 6 7 8 9 10)" <<<"$tables" || fail "Plumbo's table changed: $tables"
grep -q "^SIX .*hexa" <<<"$tables" || fail "the name is not in Sixtile's table: $tables"
echo "$NAME: ok"
