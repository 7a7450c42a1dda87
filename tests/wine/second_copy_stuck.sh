#!/usr/bin/env bash
# A second start whose first copy does not answer (stopped here) says so in
# the game's message box, which a player who started it from Explorer sees,
# as well as on standard error, and ends at OK with exit code 0; the first
# copy goes on afterwards.
source "$(dirname "$0")/lib.sh" "$1" "$2" second_copy_stuck
start_game
first=$GAME_PID
win=$(wait_window Plumbo)
kill -STOP "$first"
start_game
second=$GAME_PID
box=
for _ in $(seq 300); do
  box=$(xdotool search --onlyvisible --name '^Plumbo$' 2>/dev/null | grep -vx "$win" | head -1 || true)
  [ -n "$box" ] && break
  sleep 0.05
done
[ -n "$box" ] || fail "no message box from the second copy"
grep -q 'did not answer' "$WORK/game.err" || fail "standard error does not say it: $(cat "$WORK/game.err")"
sleep 0.3
xdotool mousemove --window "$box" 20 20
xdotool key Return
expect_exit "$second" 0
kill -CONT "$first"
GAME_PID=$first
# (The note box had the keyboard: the first copy's window is given it back.)
wine "$PROBE" activate
wait_foreground Plumbo
quit_game "$win"
echo "second_copy_stuck: ok"
