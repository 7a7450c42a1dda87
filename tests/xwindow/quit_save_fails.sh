#!/usr/bin/env bash
# The player's quit cannot save (a read-only settings file): the report lets the
# player go back (Cancel) or end without saving (OK). Back in the game the new
# score is still there, and once the file can be written the next quit saves it,
# once. OK ends at once and leaves the old file as it was.
source "$(dirname "$0")/lib.sh" "$1" quit_save_fails

# Quits with F5 and Y; the save fails and its report holds the focus.
quit_into_report() {
  keys F5
  wait_focus confirm >/dev/null
  keys y
  wait_focus error >/dev/null
}

low_table_file "$GAME/plumbo.cfg"
chmod 444 "$GAME/plumbo.cfg"
cp "$GAME/plumbo.cfg" "$WORK/before.cfg"
start_game
xdotool windowfocus "$(wait_window Plumbo)" 2>/dev/null || true
play_to_prompt
xdotool type --delay 60 "Robin"
keys Return
wait_gone Prompt
wait_focus Plumbo >/dev/null
quit_into_report
keys Escape
wait_gone error
wait_focus Plumbo >/dev/null
kill -0 "$GAME_PID" 2>/dev/null || fail "Cancel ended the game"
cmp -s "$GAME/plumbo.cfg" "$WORK/before.cfg" || fail "the read-only file changed"
# The player makes the file writable and quits again.
chmod 644 "$GAME/plumbo.cfg"
quit_game
names=$(saved_names "$GAME/plumbo.cfg")
[ "$(grep -cx Robin <<<"$names")" = 1 ] || fail "Robin is not in the saved table once: $names"

# OK: the game ends, and nothing is saved.
low_table_file "$GAME/plumbo.cfg"
chmod 444 "$GAME/plumbo.cfg"
cp "$GAME/plumbo.cfg" "$WORK/before.cfg"
start_game
xdotool windowfocus "$(wait_window Plumbo)" 2>/dev/null || true
quit_into_report
keys Return
expect_exit "$GAME_PID" 0
cmp -s "$GAME/plumbo.cfg" "$WORK/before.cfg" || fail "OK: the old file changed"
echo "quit_save_fails: ok"
