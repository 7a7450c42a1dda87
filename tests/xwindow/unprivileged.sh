#!/usr/bin/env bash
# The game run by an ordinary user (nobody, uid 65534) with a home of its own
# and no XDG_RUNTIME_DIR: the one-copy lock goes to ~/.cache/plumbo, made
# private, never to a fixed name under /tmp; a runtime folder others may write
# in is passed over with a word on standard error; one copy runs; SIGHUP saves.
source "$(dirname "$0")/lib.sh" "$1" unprivileged
[ "$(id -u)" = 0 ] || { echo "unprivileged: needs root to become another user; skipped"; exit 0; }
chmod 711 "$WORK"
mkdir -m 700 "$WORK/home"
mkdir -m 1777 "$WORK/shared"
chown -R 65534:65534 "$WORK/home" "$WORK/shared" "$GAME"  # the shared folder: its own, but open to all
as_nobody="setpriv --reuid=65534 --regid=65534 --clear-groups env -u XDG_RUNTIME_DIR HOME=$WORK/home"
tmp_before=$(ls -d /tmp/plumbo-65534 2>/dev/null || true)

for runtime in unset shared; do
  : >"$WORK/game.err"
  LAUNCH=$as_nobody
  [ $runtime = shared ] && LAUNCH="$as_nobody XDG_RUNTIME_DIR=$WORK/shared"
  start_game
  first=$GAME_PID
  win=$(wait_window Plumbo)
  [ "$(stat -c '%u %a' "$WORK/home/.cache/plumbo")" = "65534 700" ] || fail "$runtime: no private lock folder"
  [ -e "$WORK/home/.cache/plumbo/plumbobbbbjklaewt.lock" ] || fail "$runtime: no lock in it"
  [ -z "$(ls -A "$WORK/shared")" ] || fail "$runtime: something was made in the shared folder"
  if [ $runtime = shared ]; then
    grep -q "plumbo: XDG_RUNTIME_DIR is not used: $WORK/shared can be written by other users" "$WORK/game.err" ||
      fail "the passed-over runtime folder was not reported"
  fi
  start_game
  expect_exit "$GAME_PID" 0
  [ "$(xdotool search --onlyvisible --name '^Plumbo$' | wc -l)" = 1 ] || fail "$runtime: two copies run"
  move_seen "$win" 123 45
  kill -HUP "$first"
  expect_exit "$first" 0
  [ "$(stat -c %u "$GAME/plumbo.cfg")" = 65534 ] || fail "$runtime: the settings file is not the player's"
  [ "$(saved_position "$GAME/plumbo.cfg")" = "123 45" ] || fail "$runtime: not saved"
  rm "$GAME/plumbo.cfg"
done
[ "$(ls -d /tmp/plumbo-65534 2>/dev/null || true)" = "$tmp_before" ] || fail "a folder under /tmp was made"
echo "unprivileged: ok"
