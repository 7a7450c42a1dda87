#!/usr/bin/env bash
# A damaged or empty settings file is reported, kept aside and the game plays on;
# a directory in its place is no file at start, and saving into it is reported.
source "$(dirname "$0")/lib.sh" "$1" settings_files
for content in damaged empty; do
  rm -rf "$GAME/plumbo.cfg" "$GAME"/plumbo.cfg.unreadable*
  if [ $content = damaged ]; then printf '\001\006\011[pla' > "$GAME/plumbo.cfg"; else : > "$GAME/plumbo.cfg"; fi
  cp "$GAME/plumbo.cfg" "$WORK/original"
  start_game
  wait_focus error >/dev/null
  keys Escape  # go on playing
  wait_gone error
  wait_focus Plumbo >/dev/null
  xdotool windowfocus "$(wait_window Plumbo)" 2>/dev/null || true
  quit_game
  cmp -s "$GAME/plumbo.cfg.unreadable" "$WORK/original" || fail "the $content file was not kept"
  [ "$(stat -c %s "$GAME/plumbo.cfg")" -ge 250 ] || fail "no new file after the $content one"
done
rm -rf "$GAME/plumbo.cfg" "$GAME"/plumbo.cfg.unreadable*
mkdir "$GAME/plumbo.cfg"
start_game
xdotool windowfocus "$(wait_window Plumbo)" 2>/dev/null || true
keys F5
wait_focus confirm >/dev/null
keys y
wait_focus error >/dev/null  # the save could not be made, and the player is told
keys Return
expect_exit "$GAME_PID" 0
[ -d "$GAME/plumbo.cfg" ] || fail "the directory is gone"
echo "settings_files: ok"
