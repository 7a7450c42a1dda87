#!/usr/bin/env bash
# The display goes away under a running game (a logout, the X server ending or
# crashing): the game saves what this run entered and ends with exit code 1,
# saying so on standard error. Each case on a display of its own.
source "$(dirname "$0")/lib.sh" "$1" display_lost

# Ends the display as a crash (KILL) or a server shutdown (TERM).
lose_display() {
  kill -"$1" "$XVFB"
  wait "$XVFB" 2>/dev/null || true
  expect_exit "$GAME_PID" 1
  grep -q "plumbo: the display $DISPLAY went away" "$WORK/game.err" || fail "no word of the lost display"
}

# 1. The name prompt of a finished game is open, the name typed, not confirmed.
low_table_file "$GAME/plumbo.cfg"
start_game
xdotool windowfocus "$(wait_window Plumbo)" 2>/dev/null || true
play_to_prompt
type_seen "$(wait_window Prompt)" Robin
lose_display KILL
names=$(saved_names "$GAME/plumbo.cfg")
grep -qx Robin <<<"$names" || fail "the typed name did not enter the table: $names"
[ "$(grep -c Low <<<"$names")" = 9 ] || fail "the table is not the old one plus Robin: $names"

# 2. The window was moved, the main window alone is open, the server shuts down.
for how in TERM KILL; do
  : >"$WORK/game.err"
  start_display
  start_game
  win=$(wait_window Plumbo)
  move_seen "$win" 211 97
  lose_display $how
  [ "$(saved_position "$GAME/plumbo.cfg")" = "211 97" ] || fail "position $(saved_position "$GAME/plumbo.cfg") saved after $how"
  grep -qx Robin <<<"$(saved_names "$GAME/plumbo.cfg")" || fail "the earlier entry is gone"
done

# 3. "Really quit?" is open over a moved window.
: >"$WORK/game.err"
start_display
start_game
win=$(wait_window Plumbo)
move_seen "$win" 30 400
keys F5
wait_focus confirm >/dev/null
lose_display KILL
[ "$(saved_position "$GAME/plumbo.cfg")" = "30 400" ] || fail "position not saved with the question open"

# 4. Nobody reads standard error any more (a log reader gone at logout): the
# report cannot be written, and the save still is.
start_display
(cd "$GAME" && exec ./plumbo 2> >(true)) &
GAME_PID=$!
win=$(wait_window Plumbo)
move_seen "$win" 300 20
kill -KILL "$XVFB"
expect_exit "$GAME_PID" 1
[ "$(saved_position "$GAME/plumbo.cfg")" = "300 20" ] || fail "position not saved with standard error closed"

# 5. A save that fails names the file on standard error as the terminal shows
# it: a folder "späß-игры" stays "späß-игры", though the dialogs' Western text
# has no Cyrillic.
GAME=$WORK/späß-игры
mkdir "$GAME"
cp "$WORK/game/plumbo" "$WORK/game/plumbo.cfg" "$GAME/"
chmod a-w "$GAME/plumbo.cfg"
: >"$WORK/game.err"
start_display
start_game
wait_window Plumbo >/dev/null
lose_display KILL
grep -qF "plumbo: Cannot create file $GAME/plumbo.cfg" "$WORK/game.err" ||
  fail "the failed save is not reported in the terminal's own text: $(cat "$WORK/game.err")"
echo "display_lost: ok"
