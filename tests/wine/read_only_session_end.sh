#!/usr/bin/env bash
# Every end saves, the session's end too, and a read-only file is refused:
# - a game running when the session ends (log-off, shut-down) is saved before
#   the process goes, with the window's place, and it ends with exit code 0;
# - with plumbo.cfg read-only, the player's quit is told "Cannot create file"
#   in a dialog; the session ending then says so on standard error, ends with
#   exit code 1 and leaves the file as it was.
source "$(dirname "$0")/lib.sh" "$1" "$2" read_only_session_end
cfg=$GAME/plumbo.cfg
start_game
win=$(wait_window Plumbo)
keys_to "$win" F1
sleep 0.5
wineboot --end-session >/dev/null 2>&1
expect_exit "$GAME_PID" 0
[ -f "$cfg" ] || fail "the session's end did not save"
read -r x y < <(python3 -c 'print(*[(1280 - 446) // 2, (1024 - 439) // 2])')
[ "$(saved_position "$cfg")" = "$x $y" ] || fail "saved position $(saved_position "$cfg"), not $x $y"

# Read-only: wine shows a file without write permission as one with the
# read-only attribute.
chmod 444 "$cfg"
cp "$cfg" "$WORK/saved"
: >"$WORK/game.err"
start_game
win=$(wait_window Plumbo)
keys_to "$win" F5
keys_to "$(wait_window confirm)" y
wait_window error >/dev/null
wait_foreground error
wineboot --end-session >/dev/null 2>&1
expect_exit "$GAME_PID" 1
grep -q '^plumbo: Cannot create file Z:.*\\game\\plumbo\.cfg' "$WORK/game.err" ||
  fail "the refused save is not reported: $(cat "$WORK/game.err")"
cmp -s "$cfg" "$WORK/saved" || fail "the read-only file was changed"
[ "$(stat -c %a "$cfg")" = 444 ] || fail "the read-only file's mode changed"
[ "$(ls "$GAME")" = "$(printf 'plumbo.cfg\nplumbo.exe')" ] || fail "left behind: $(ls "$GAME")"
echo "read_only_session_end: ok"
