#!/usr/bin/env bash
# SIGHUP (the terminal closed), SIGTERM (logout, kill) and SIGINT (Ctrl+C) end
# the game as its own quit does, with or without a dialog open: what this run
# entered is saved and the exit code is 0. A signal that was ignored when the
# game started (nohup) stays ignored; closed standard streams change nothing.
source "$(dirname "$0")/lib.sh" "$1" signals
n=0
for sig in HUP TERM INT; do
  for open in none confirm config prompt; do
    n=$((n + 1))
    what="SIG$sig with $open"
    low_table_file "$GAME/plumbo.cfg"
    : >"$WORK/game.err"
    start_game
    win=$(wait_window Plumbo)
    # A change only this run made: the window's place.
    x=$((40 + n * 10)) y=$((30 + n * 7))
    move_seen "$win" $x $y
    case $open in
      confirm) keys F5; wait_focus confirm >/dev/null ;;
      config) keys F2; wait_focus config >/dev/null; keys Down ;;  # another preset shown, not confirmed
      prompt) play_to_prompt; type_seen "$(wait_window Prompt)" "Sig$sig" ;;
    esac
    kill -"$sig" "$GAME_PID"
    expect_exit "$GAME_PID" 0
    ! grep "^plumbo:" "$WORK/game.err" || fail "$what: the game reported the above"
    [ "$(saved_position "$GAME/plumbo.cfg")" = "$x $y" ] || fail "$what: position not saved"
    names=$(saved_names "$GAME/plumbo.cfg")
    if [ $open = prompt ]; then
      grep -qx "Sig$sig" <<<"$names" || fail "$what: the typed name did not enter the table: $names"
    else
      [ "$(grep -c Low <<<"$names")" = 10 ] || fail "$what: the table changed: $names"
    fi
    # The keys stay those confirmed before (the left arrow for left).
    hex "$GAME/plumbo.cfg" | grep -q "065b6c6566745d0225" || fail "$what: the keys changed"
  done
done

# Started with SIGHUP ignored (nohup): the game goes on, and still saves at its end.
LAUNCH="env --ignore-signal=HUP" start_game
win=$(wait_window Plumbo)
move_seen "$win" 300 200
kill -HUP "$GAME_PID"
move_seen "$win" 310 210  # the game still answers after the signal
kill -0 "$GAME_PID" || fail "an ignored SIGHUP ended the game"
quit_game
[ "$(saved_position "$GAME/plumbo.cfg")" = "310 210" ] || fail "nohup: position not saved"

# Started with standard input, output and error closed (a careless launcher):
# they are /dev/null to the game, so none of its own files takes their place,
# and SIGTERM still ends it the ordinary way.
(cd "$GAME" && exec ./plumbo <&- >&- 2>&-) &
GAME_PID=$!
win=$(wait_window Plumbo)
for fd in 0 1 2; do
  [ "$(readlink "/proc/$GAME_PID/fd/$fd")" = /dev/null ] ||
    fail "closed streams: descriptor $fd is $(readlink "/proc/$GAME_PID/fd/$fd")"
done
move_seen "$win" 320 220
kill -TERM "$GAME_PID"
expect_exit "$GAME_PID" 0
[ "$(saved_position "$GAME/plumbo.cfg")" = "320 220" ] || fail "closed streams: position not saved"

# The disk is full when SIGTERM comes (the new file cannot be made): nothing may
# wait for an answer, so the failure goes to standard error and the exit code
# is 1; the old file stays as it was. (No leak check under strace.)
low_table_file "$GAME/plumbo.cfg"
cp "$GAME/plumbo.cfg" "$WORK/before.cfg"
: >"$WORK/game.err"
LAUNCH="env ASAN_OPTIONS=detect_leaks=0 strace -f -o /dev/null -P $GAME/plumbo.cfg.saving -e trace=open,openat,creat \
  -e inject=open,openat,creat:error=ENOSPC" start_game
wait_window Plumbo >/dev/null
game=$(ps -o pid= --ppid "$GAME_PID" | tr -d ' ')  # the game under strace
kill -TERM "$game"
expect_exit "$GAME_PID" 1  # strace ends with its tracee's exit code
grep -q "^plumbo: Cannot create file $GAME/plumbo.cfg" "$WORK/game.err" || fail "full disk: the failed save was not reported"
grep -qx "plumbo: Not saved: No space left on device." "$WORK/game.err" || fail "full disk: the reason was not given"
cmp -s "$GAME/plumbo.cfg" "$WORK/before.cfg" || fail "full disk: the old file changed"
[ -z "$(xdotool search --onlyvisible --name '^error$' 2>/dev/null)" ] || fail "full disk: a dialog waits"
echo "signals: ok"
