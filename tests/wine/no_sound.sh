#!/usr/bin/env bash
# The real plumbo.exe under wine without a sound device (wine's audio drivers
# turned off for this run): both switches ticked in the key dialog, the game
# plays as always (a piece falls and moves), pauses and quits with exit code
# 0, having said once that it plays without sound; started again with the
# switches kept, it plays once more.
source "$(dirname "$0")/lib.sh" "$1" "$2" no_sound
export WINEDLLOVERRIDES="winealsa.drv,winepulse.drv,wineoss.drv,winecoreaudio.drv=d"

play_a_little() {
  local win=$1 first fallen
  keys_to "$win" F1
  first=$(bucket_cells "$win")
  [ -n "$first" ] || fail "F1 brought no piece"
  sleep 1.5
  fallen=$(bucket_cells "$win")
  [ "$(min_row <<<"$fallen")" -gt "$(min_row <<<"$first")" ] || fail "the piece does not fall"
  keys_to "$win" Left
  [ "$(bucket_cells "$win" | min_col)" = $(($(min_col <<<"$fallen") - 1)) ] || fail "Left did not move the piece"
  keys_to "$win" F3 F3 space
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended"
}

start_game
win=$(wait_window Plumbo)
keys_to "$win" F2
cfg=$(wait_window config)
for y in 348 380; do  # Muzax, Sound FX
  xdotool mousemove --window "$cfg" 134 $y click 1
  sleep 0.2
done
keys_to "$cfg" Return
wait_gone config
play_a_little "$win"
quit_game "$win"
# Said once, on standard error.
[ "$(grep -c 'playing on without sound' "$WORK/game.err")" = 1 ] ||
  fail "not said once that there is no sound: $(cat "$WORK/game.err")"
# The switches are kept in the file: the labels with 1.
hex "$GAME/plumbo.cfg" | grep -q "075b6d757a61785d0201" || fail "Muzax is not on in the file"
hex "$GAME/plumbo.cfg" | grep -q "095b736f756e6466785d0201" || fail "Sound FX is not on in the file"

start_game
win=$(wait_window Plumbo)
sleep 0.5
play_a_little "$win"
quit_game "$win"
echo "no_sound: ok"
