#!/usr/bin/env bash
# A second copy opens no window, leaves the settings file alone and ends with 0;
# the first copy goes on, also when the two were started with different
# environments. Several copies started at once: exactly one runs.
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

# One copy from the desktop, one from a shell with another environment (no
# XDG_RUNTIME_DIR and another cache folder, as over ssh, su or cron), in either
# order: the same user's game, so the later one only brings the first forward.
other_env="env -u XDG_RUNTIME_DIR XDG_CACHE_HOME=$WORK/other-cache"
for order in desktop-first shell-first; do
  [ $order = desktop-first ] && first_launch="" || first_launch=$other_env
  [ $order = desktop-first ] && second_launch=$other_env || second_launch=""
  LAUNCH=$first_launch start_game
  first=$GAME_PID
  main=$(wait_window Plumbo)
  LAUNCH=$second_launch start_game
  expect_exit "$GAME_PID" 0
  [ "$(xdotool search --onlyvisible --name '^Plumbo$' | wc -l)" = 1 ] || fail "$order: two copies run"
  kill -0 "$first" || fail "$order: the first copy ended"
  GAME_PID=$first
  xdotool windowfocus "$main" 2>/dev/null || true
  quit_game
done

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

# Something that is no socket sits at the channel's name (a folder with a file
# in it): the game runs, and says that later copies cannot reach it.
pkill -P $$ plumbo 2>/dev/null || true
for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
mkdir "$XDG_RUNTIME_DIR/plumbobbbbjklaewt.sock"
touch "$XDG_RUNTIME_DIR/plumbobbbbjklaewt.sock/keep"
: >"$WORK/game.err"
start_game
xdotool windowfocus "$(wait_window Plumbo)" 2>/dev/null || true
grep -qF "plumbo: $XDG_RUNTIME_DIR/plumbobbbbjklaewt.sock is a folder; a copy started later cannot bring this one to the front" \
  "$WORK/game.err" || fail "the folder in the channel's place was not reported"
quit_game
[ -e "$XDG_RUNTIME_DIR/plumbobbbbjklaewt.sock/keep" ] || fail "the folder's content went"
echo "second_copy: ok"
