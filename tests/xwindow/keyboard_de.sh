#!/usr/bin/env bash
# On a German keyboard, where Y and Z change places, keys are known by their
# labels: the key dialog binds Left to Z and Right to Y and saves 90 and 89, the
# key labelled Z moves the piece left and the one labelled Y right, and "Really
# quit?" answers the key labelled Y, not the one labelled Z.
source "$(dirname "$0")/lib.sh" "$1" keyboard_de
setxkbmap de  # lasts: the display does not reset (see lib.sh)
setxkbmap -query | grep -q '^layout: *de$' || fail "the layout is not German"
start_game
win=$(wait_window Plumbo)
if [ -n "${PLUMBO_USER:-}" ]; then
  [ "$(ps -o user= -p "$GAME_PID")" = "$PLUMBO_USER" ] || fail "the game does not run as $PLUMBO_USER"
fi
xdotool windowfocus "$win" 2>/dev/null || true
keys F2
wait_focus config >/dev/null
# The preset list has the focus; Tab to Left's list. Each list holds <NO KEY>,
# 15 named keys, 0-9, A-Z and 15 numeric pad keys: from the last, Z is 15 up.
keys Tab End
for _ in $(seq 15); do keys Up; done
keys Tab Tab Tab End  # past Rotate CW and Rotate CCW to Right's list, Y is 16 up
for _ in $(seq 16); do keys Up; done
keys Return
wait_gone config
wait_focus Plumbo >/dev/null

# Min column of the falling piece (paused on either side of each key).
left_edge() { bucket_cells "$win" | cut -d, -f1 | sort -n | head -1; }
keys F1 F3
start=$(left_edge)
keys F3 z F3
after_z=$(left_edge)
[ "$after_z" -lt "$start" ] || fail "the key labelled Z did not move the piece left ($start, then $after_z)"
keys F3 y F3
after_y=$(left_edge)
[ "$after_y" -gt "$after_z" ] || fail "the key labelled Y did not move the piece right ($after_z, then $after_y)"
keys F3

keys F5
wait_focus confirm >/dev/null
keys z n  # Z answers nothing; had it answered Yes, the game would be gone
wait_gone confirm
kill -0 "$GAME_PID" 2>/dev/null || fail "the key labelled Z answered Yes"
wait_focus Plumbo >/dev/null
quit_game
h=$(hex "$GAME/plumbo.cfg")
echo "$h" | grep -q "065b6c6566745d025a" || fail "Left is not saved as Z (90)"
echo "$h" | grep -q "075b72696768745d0259" || fail "Right is not saved as Y (89)"
echo "keyboard_de: ok"
