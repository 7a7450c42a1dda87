#!/usr/bin/env bash
# A second start at awkward moments: the first copy stopped (SIGSTOP) with more
# copies asking than it could queue, the first copy in the middle of ending, and
# the first copy on another display. The second never blocks, ends with 0, and
# says on standard error what it found; a copy started while the first ends
# runs once the first is gone.
source "$(dirname "$0")/lib.sh" "$1" second_copy_moments

# 1. The first copy is stopped: eight copies at once all end with 0, in time.
start_game
first=$GAME_PID
wait_window Plumbo >/dev/null
kill -STOP "$first"
t0=$(date +%s%N)
pids=()
for _ in 1 2 3 4 5 6 7 8; do start_game; pids+=("$GAME_PID"); done
for p in "${pids[@]}"; do expect_exit "$p" 0; done
echo "second_copy_moments: eight copies against a stopped one ended after $((($(date +%s%N) - t0) / 1000000)) ms"
[ "$(grep -c "plumbo: Plumbo already runs on display $DISPLAY (process $first) and did not answer within 2 seconds" \
  "$WORK/game.err")" = 8 ] || fail "not every copy said that the game runs but does not answer"
kill -CONT "$first"
xdotool windowfocus "$(wait_window Plumbo)" 2>/dev/null || true
GAME_PID=$first quit_game  # the requests it missed did it no harm

# 2. A copy started while the first is saving on its way out (each rename held
# up by a second) runs as soon as the first has ended. (No leak check under
# strace: the sanitizer's checker cannot run beside a tracer.)
LAUNCH="env ASAN_OPTIONS=detect_leaks=0 strace -f -o /dev/null -e trace=rename,renameat,renameat2 -e inject=rename,renameat,renameat2:delay_enter=1000000" \
  start_game
first=$GAME_PID
xdotool windowfocus "$(wait_window Plumbo)" 2>/dev/null || true
keys F5
wait_focus confirm >/dev/null
xdotool key y
start_game
second=$GAME_PID
expect_exit "$first" 0
wait_window Plumbo >/dev/null
kill -0 "$second" || fail "the copy started while the first ended did not run"
xdotool windowfocus "$(wait_window Plumbo)" 2>/dev/null || true
GAME_PID=$second quit_game

# 3. A start on another display of the same user: the game comes forward where
# it runs, and the second copy says where that is, on standard error and in a
# message box on its own display, where the player who started it looks; OK
# ends it with 0.
: >"$WORK/game.err"
start_game
first=$GAME_PID
wait_window Plumbo >/dev/null
home_display=$DISPLAY
start_display
start_game
second=$GAME_PID
note=$(wait_focus Plumbo)
[ "$(xdotool search --onlyvisible --name '.' 2>/dev/null | wc -l)" = 1 ] || fail "more than the message opened"
geometry=$(xdotool getwindowgeometry "$note" | grep Geometry)
[ "$geometry" != "  Geometry: 446x439" ] || fail "the game's main window opened on the second display"
grep -q "plumbo: Plumbo already runs on display $home_display (process $first); it was brought to the front there." \
  "$WORK/game.err" || fail "the second copy did not say where the game runs"
# The game's own look: the colour-wave face has hundreds of colours, a plain
# system box a handful.
colours=$(import -window "$note" png:- 2>/dev/null | convert - -format %k info:)
[ "${colours:-0}" -gt 100 ] || fail "the message is not in the game's look ($colours colours)"
sleep 0.3
kill -0 "$second" 2>/dev/null || fail "the second copy ended before its message was answered"
xdotool key Return
expect_exit "$second" 0
wait_gone Plumbo
export DISPLAY=$home_display
xdotool windowfocus "$(wait_window Plumbo)" 2>/dev/null || true
GAME_PID=$first quit_game
echo "second_copy_moments: ok"
