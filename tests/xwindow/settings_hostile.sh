#!/usr/bin/env bash
# The settings file on hostile ground, in the real program:
# - a named pipe in its place: the start reports it at once (never waits on
#   it), a second start still reaches the first, and the pipe is kept aside;
# - no hard links (refused by an injected failure): the unreadable file is
#   moved aside instead, whether or not the system can rename without replacing;
# - hard links but no renames: a damaged file is kept aside once, however
#   often the save fails;
# - a player name of two gigabytes: read only as far as it is kept;
# - a read-only file, for root and for an unprivileged user: the save is
#   refused and the file stays as it was.
source "$(dirname "$0")/lib.sh" "$1" settings_hostile

# Goes on after the error dialog, and quits.
go_on_and_quit() {
  wait_focus error >/dev/null
  keys Escape
  wait_gone error
  xdotool windowfocus "$(wait_window Plumbo)" 2>/dev/null || true
  quit_game
}

# LeakSanitizer cannot work under a tracer: off for the traced runs.
traced() { ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -qq "$@"; }

# A pipe.
mkfifo "$GAME/plumbo.cfg"
start_game
first=$GAME_PID
wait_focus error >/dev/null
# A second start is answered by the first (it sends R and reads D back).
(cd "$GAME" && traced -o "$WORK/second.trace" -e trace=read ./plumbo) &
expect_exit $! 0
grep -q 'read([0-9]*, "D", 1) *= 1' "$WORK/second.trace" || fail "the second start got no answer from the first"
GAME_PID=$first
go_on_and_quit
[ -p "$GAME/plumbo.cfg.unreadable" ] || fail "the pipe was not kept aside"
[ -f "$GAME/plumbo.cfg" ] && [ "$(stat -c %s "$GAME/plumbo.cfg")" -ge 250 ] || fail "no new file after the pipe"

# No hard links; then no rename that refuses to replace either.
for refused in link,linkat link,linkat/renameat2; do
  rm -rf "$GAME"/plumbo.cfg*
  printf '\001\006\011[pla' > "$GAME/plumbo.cfg"
  cp "$GAME/plumbo.cfg" "$WORK/original"
  inject=(-e "inject=link,linkat:error=EPERM")
  [ "$refused" = link,linkat ] || inject+=(-e "inject=renameat2:error=EINVAL")
  (cd "$GAME" && traced -o /dev/null "${inject[@]}" ./plumbo) &
  GAME_PID=$!
  go_on_and_quit
  cmp -s "$GAME/plumbo.cfg.unreadable" "$WORK/original" || fail "not kept aside without $refused"
  [ "$(stat -c %h "$GAME/plumbo.cfg.unreadable")" = 1 ] || fail "kept aside by a hard link although refused"
  [ "$(stat -c %s "$GAME/plumbo.cfg")" -ge 250 ] || fail "no new file without $refused"
done

# Hard links work, but the save's last rename is refused, at two runs: the
# damaged file keeps the second name the first run gave it, and the second run
# adds no third; it stays in place, as it was.
rm -rf "$GAME"/plumbo.cfg*
printf '\001\006\011[pla' > "$GAME/plumbo.cfg"
cp "$GAME/plumbo.cfg" "$WORK/original"
for run in 1 2; do
  (cd "$GAME" && traced -o /dev/null -e inject=rename,renameat:error=EPERM ./plumbo) &
  GAME_PID=$!
  wait_focus error >/dev/null
  keys Escape
  wait_gone error
  xdotool windowfocus "$(wait_window Plumbo)" 2>/dev/null || true
  keys F5
  wait_focus confirm >/dev/null
  keys y
  wait_focus error >/dev/null  # the save fails
  keys Return
  expect_exit "$GAME_PID" 0
  [ "$(ls "$GAME")" = "$(printf 'plumbo\nplumbo.cfg\nplumbo.cfg.unreadable')" ] ||
    fail "run $run without renames left: $(ls "$GAME")"
done
cmp -s "$GAME/plumbo.cfg" "$WORK/original" || fail "the damaged file changed without renames"
cmp -s "$GAME/plumbo.cfg.unreadable" "$WORK/original" || fail "the kept file is not the damaged one"

# A player name of two gigabytes (a sparse file, the rest of the file behind
# it): the window comes at once, the game holds little memory, the name comes
# back as its first twelve characters and the rest of the file as it was.
rm -rf "$GAME"/plumbo.cfg*
low_table_file "$WORK/low.cfg"
python3 - "$WORK/low.cfg" "$GAME/plumbo.cfg" <<'PY'
import sys
d = open(sys.argv[1], 'rb').read()
assert d[12:14] == b'\x06\x00'  # the empty name after "[players]"
claimed = 0x7FFFFFF0
with open(sys.argv[2], 'wb') as f:
    f.write(d[:12] + b'\x0c' + claimed.to_bytes(4, 'little') + b'ABCDEFGHIJKLMNOP')
    f.seek(12 + 5 + claimed)
    f.write(d[14:])
PY
start_game
win=$(wait_window Plumbo)
hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$GAME_PID/status")
[ "$hwm" -lt 1000000 ] || fail "the long name took $hwm kB"
kill -TERM "$GAME_PID"
expect_exit "$GAME_PID" 0
name=$(python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); print(d[14:14 + d[13]].decode())' "$GAME/plumbo.cfg")
[ "$name" = ABCDEFGHIJKL ] || fail "the long name came back as \"$name\""
[ "$(saved_names "$GAME/plumbo.cfg" | grep -cx Low)" = 10 ] || fail "the table behind the long name was lost"

# Read-only, for root and for nobody: the save is refused and reported.
rm -rf "$GAME"/plumbo.cfg*
start_game
xdotool windowfocus "$(wait_window Plumbo)" 2>/dev/null || true
quit_game
cp "$GAME/plumbo.cfg" "$WORK/saved"
chmod 444 "$GAME/plumbo.cfg"
users=(root)
[ "$(id -u)" = 0 ] && users+=(nobody)
for user in "${users[@]}"; do
  if [ "$user" = nobody ]; then
    chmod 755 "$WORK"
    chown -R 65534:65534 "$GAME"
    mkdir -m 700 "$WORK/run-nobody" && chown 65534 "$WORK/run-nobody"
    (cd "$GAME" && XDG_RUNTIME_DIR=$WORK/run-nobody exec setpriv --reuid=65534 --regid=65534 --clear-groups ./plumbo) &
    GAME_PID=$!
  else
    start_game
  fi
  xdotool windowfocus "$(wait_window Plumbo)" 2>/dev/null || true
  keys F5
  wait_focus confirm >/dev/null
  keys y
  wait_focus error >/dev/null  # the save is refused, and the player is told
  keys Return
  expect_exit "$GAME_PID" 0
  cmp -s "$GAME/plumbo.cfg" "$WORK/saved" || fail "the read-only file was changed ($user)"
  [ "$(stat -c %a "$GAME/plumbo.cfg")" = 444 ] || fail "the read-only file's mode changed ($user)"
  [ "$(ls "$GAME")" = "$(printf 'plumbo\nplumbo.cfg')" ] || fail "left behind ($user): $(ls "$GAME")"
done
echo "settings_hostile: ok"
