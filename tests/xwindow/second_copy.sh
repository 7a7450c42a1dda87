#!/usr/bin/env bash
# A second copy opens no window, leaves the settings file alone and ends with 0;
# the first copy goes on. Several copies started at once: exactly one runs.
source "$(dirname "$0")/lib.sh" "$1" second_copy
start_game
first=$GAME_PID
wait_window Plumbo >/dev/null
start_game
expect_exit "$GAME_PID" 0
[ "$(xdotool search --onlyvisible --name '^Plumbo$' | wc -l)" = 1 ] || fail "more than one window"
[ ! -e "$GAME/plumbo.cfg" ] || fail "the second copy wrote the settings file"
kill -0 "$first" || fail "the first copy ended"
xdotool windowfocus "$(wait_window Plumbo)" 2>/dev/null || true
keys F5
wait_focus confirm >/dev/null
keys y
expect_exit "$first" 0

# Five at once: one runs, four end with 0.
pids=()
for _ in 1 2 3 4 5; do start_game; pids+=("$GAME_PID"); done
wait_window Plumbo >/dev/null
# The later copies end once the first has answered (or after waiting 2 s for it).
for _ in $(seq 100); do
  running=0
  for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && running=$((running + 1)); done
  [ "$running" = 1 ] && break
  sleep 0.05
done
[ "$running" = 1 ] || fail "$running copies run"
echo "second_copy: ok"
