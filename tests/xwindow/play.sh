#!/usr/bin/env bash
# A game read off the screen: the piece enters at the top, moves and turns,
# drops, locks, and the next piece is the one the preview showed.
source "$(dirname "$0")/lib.sh" "$1" play
start_game
win=$(wait_window Plumbo)
xdotool windowfocus "$win" 2>/dev/null || true
[ -z "$(bucket_cells "$win")" ] || fail "the bucket is not empty before the first game"
keys F3  # pause the game as soon as it starts, to read it calmly
# New game and pause in one go: a busy machine could let the piece fall a
# long way between two separate key presses.
xdotool key --delay 20 F1 F3
falling=$(bucket_cells "$win")
[ "$(echo "$falling" | wc -l)" = 4 ] || fail "the falling piece has not four squares: $falling"
rows=$(echo "$falling" | cut -d, -f2 | sort -n | tail -1)
[ "$rows" -le 5 ] || fail "the piece is not near the top: $falling"
next=$(preview_cells "$win" | normalise)
[ "$(echo "$next" | wc -l)" = 4 ] || fail "the preview has not four squares"
keys F3 Left F3
moved=$(bucket_cells "$win")
[ "$moved" != "$falling" ] || fail "Left moved nothing"
[ "$(echo "$moved" | cut -d, -f1 | sort -n | head -1)" -lt "$(echo "$falling" | cut -d, -f1 | sort -n | head -1)" ] ||
  fail "Left did not move the piece left: $(echo $falling) then $(echo $moved)"
keys F3 Up F3
turned=$(bucket_cells "$win")
[ "$(echo "$turned" | wc -l)" = 4 ] || fail "the turned piece has not four squares"
keys F3
keys space Down  # drop, and the next step locks it
keys F3
after=$(bucket_cells "$win")
count=$(echo "$after" | wc -l)
[ "$count" = 8 ] || fail "after the lock there are $count squares, not 8"
new=$(echo "$after" | awk -F, '$2 < 8' | normalise)
[ "$new" = "$next" ] || fail "the new piece is not the one the preview showed"
keys F3
quit_game
echo "play: ok"
