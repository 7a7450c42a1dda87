#!/usr/bin/env bash
# Sixtile in the real window, chosen in the settings file: before the first
# game the empty board of hexagons; then a scripted game (PLUMBO_PIECES) of
# twelve straight pieces stood upright in columns 0 to 11, a wave laid on the
# four at the left and a thirteenth straight piece in column 12, which
# completes four zig-zag rows at once: they vanish and the wave comes down
# four cells to the floor. The screenshot is read hexagon by hexagon where the
# geometry puts them (tests/shared/hexboard.py), with the next piece centred in the preview.
# With PLUMBO_SCALE=2 the same at twice the size, every pixel a 2 x 2 block.
source "$(dirname "$0")/lib.sh" "$1" sixtile${PLUMBO_SCALE:+.x$PLUMBO_SCALE}
S=${PLUMBO_SCALE:-1}
sixtile_file "$GAME/plumbo.cfg"
# Twelve straight pieces, the wave, the thirteenth; then an arch falls and a bee is next.
export PLUMBO_PIECES=0000000000003054
start_game
win=$(wait_window Plumbo)
xdotool windowfocus "$win" 2>/dev/null || true
wait_focus Plumbo >/dev/null

# The window's picture at 1x: at a larger scale each block must be one colour.
shot_1x() {
  sleep 0.4
  import -window "$win" "$WORK/shot-raw.png"
  if [ "$S" = 1 ]; then
    cp "$WORK/shot-raw.png" "$1"
  else
    local blocks
    blocks=$(convert "$WORK/shot-raw.png" -sample "$((100 / S))%" -sample "$((100 * S))%" "$WORK/back.png" &&
      compare -metric AE "$WORK/shot-raw.png" "$WORK/back.png" null: 2>&1 || true)
    [ "$blocks" = 0 ] || fail "at scale $S, $blocks pixels differ from their block"
    convert "$WORK/shot-raw.png" -sample "$((100 / S))%" "$1"
  fi
}

shot_1x "$WORK/empty.png"
empty=$(python3 "$HEXBOARD_PY" board "$WORK/empty.png" 9 25) || fail "the empty board: $empty"
[ -z "$(tr -d '.\n' <<<"$empty")" ] || fail "the board before the first game is not empty: $empty"

# One straight piece: down three rows where it has room to stand up, upright,
# to its column, dropped and locked.
upright_to() {
  local col=$1 moves=() i
  for ((i = col; i < 6; i++)); do moves+=(Left); done
  for ((i = 6; i < col; i++)); do moves+=(Right); done
  keys Down Down Down Up "${moves[@]}" space Down
}
keys F1
for col in 0 1 2 3 4 5 6 7 8 9 10 11; do upright_to "$col"; done
keys Left Left Left Left Left space Down  # the wave on columns 0 to 3
upright_to 12
shot_1x "$WORK/cleared.png"
cp "$WORK/cleared.png" "$OUT/$NAME.png"
board=$(python3 "$HEXBOARD_PY" board "$WORK/cleared.png" 9 25) || fail "the board: $board"
# The wave at the floor; the arch falling high up; nothing else.
bottom=$(tail -2 <<<"$board")
[ "$bottom" = "$(printf '.3.3.........\n3.3..........')" ] || fail "the rows did not go: $(echo; echo "$board")"
[ -z "$(sed -n '13,26p' <<<"$board" | tr -d '.\n')" ] || fail "cells left in the middle: $(echo; echo "$board")"
[ "$(head -12 <<<"$board" | tr -cd 5 | wc -c)" = 4 ] || fail "no falling arch of four: $(echo; echo "$board")"
[ -z "$(head -12 <<<"$board" | tr -d '.5\n')" ] || fail "more than the arch up high: $(echo; echo "$board")"
read -r piece left right top bottom < <(python3 "$HEXBOARD_PY" preview "$WORK/cleared.png" 181 25) || fail "the preview"
[ "$piece" = 4 ] || fail "the preview shows piece $piece, not the bee"
((left - right <= 1 && right - left <= 1 && top - bottom <= 1 && bottom - top <= 1)) ||
  fail "the bee is not centred: margins $left $right $top $bottom"
# The quit ends the game; its score qualifies for Sixtile's table, and the
# name goes there, not into Plumbo's.
keys F5
wait_focus confirm >/dev/null
keys y
wait_focus Prompt >/dev/null
xdotool type --delay 60 "Hexa"
keys Return
expect_exit "$GAME_PID" 0
tables=$(saved_tables "$GAME/plumbo.cfg") || fail "the saved file has not both tables"
grep -qx "PLU$(printf ' Quelp%.0s' 1 2 3 4 5 6 7 8 9 10)" <<<"$tables" || fail "Plumbo's table changed: $tables"
grep -q "^SIX .*Hexa" <<<"$tables" || fail "the name is not in Sixtile's table: $tables"
echo "$NAME: ok"
