#!/usr/bin/env bash
# plumbo.cfg held by another program (fileholder.exe, opened without sharing)
# while the game starts:
# - for 1.5 s: waited out, the file's own table in play, and the quit saves it;
# - for the whole run: said at start (Cancel plays on the defaults), the quit
#   is refused (OK ends without saving), and the player's file stays as it was, never kept aside.
#   held_file.sh PLUMBO_EXE WINPROBE_EXE FILEHOLDER_EXE
source "$(dirname "$0")/lib.sh" "$1" "$2" held_file
holder=$(readlink -f "$3")
cfg=$GAME/plumbo.cfg
low_table_file "$cfg"
cp "$cfg" "$WORK/player.cfg"

hold() {
  : >"$WORK/holder.out"
  wine "$holder" "$(winepath -w "$cfg" 2>/dev/null)" "$1" >"$WORK/holder.out" 2>&1 &
  HOLDER_PID=$!
  for _ in $(seq 200); do grep -q held "$WORK/holder.out" && return 0; sleep 0.05; done
  fail "the helper does not hold the file: $(cat "$WORK/holder.out")"
}

hold 1500
start_game
win=$(wait_window Plumbo)
sleep 1
! xdotool search --onlyvisible --name '^error$' >/dev/null 2>&1 || fail "a message at start"
quit_game "$win"
wait "$HOLDER_PID"
[ "$(saved_names "$cfg" | sort -u)" = Low ] || fail "the held file's table was not in play: $(saved_names "$cfg" | sort -u)"
[ "$(ls "$GAME")" = "$(printf 'plumbo.cfg\nplumbo.exe')" ] || fail "left behind: $(ls "$GAME")"

cp "$WORK/player.cfg" "$cfg"
hold 600000
: >"$WORK/game.err"
start_game
keys_to "$(wait_window error)" Escape
win=$(wait_window Plumbo)
keys_to "$win" F5
keys_to "$(wait_window confirm)" y
# OK: the end without saving.
keys_to "$(wait_window error)" Return
expect_exit "$GAME_PID" 0
cmp -s "$cfg" "$WORK/player.cfg" || fail "the player's file was changed"
[ "$(ls "$GAME")" = "$(printf 'plumbo.cfg\nplumbo.exe')" ] || fail "left behind: $(ls "$GAME")"
echo "held_file: ok"
