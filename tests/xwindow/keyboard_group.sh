#!/usr/bin/env bash
# Two layouts, German and US (setxkbmap de,us), the game started on German and
# the group switched while it runs: keys then go by the group in use. On US the
# key at X keycode 52 is labelled Z and the one at 29 Y (German has them the
# other way round). The key dialog binds Left to Z and Right to Y by typing
# them; play then follows the same keys, "Really quit?" takes no Z for Yes;
# and after switching back to German the labels change places again.
source "$(dirname "$0")/lib.sh" "$1" keyboard_group
setxkbmap de,us  # lasts: the display does not reset (see lib.sh)
us_z=52 us_y=29
press() { for k in "$@"; do "$XPROBE" press "$k"; sleep 0.08; done; }
group() { [ "$("$XPROBE" group "$1")" = "$1" ] || fail "the layout group is not $1"; sleep 0.1; }
group 0
start_game
win=$(wait_window Plumbo)
xdotool windowfocus "$win" 2>/dev/null || true
group 1  # US, while the game runs

keys F2
wait_focus config >/dev/null
keys Tab
press $us_z  # type-to-select: Left's list to Z
keys Tab Tab Tab
press $us_y  # past both turns' lists: Right's list to Y
keys Return
wait_gone config
wait_focus Plumbo >/dev/null

left_edge() { bucket_cells "$win" | cut -d, -f1 | sort -n | head -1; }
moves() {  # KEYCODE left|right GROUPNAME
  local before after
  before=$(left_edge)
  keys F3; press "$1"; keys F3
  after=$(left_edge)
  case $2 in
    left) [ "$after" -lt "$before" ] || fail "$3: key $1 did not move the piece left ($before, then $after)" ;;
    right) [ "$after" -gt "$before" ] || fail "$3: key $1 did not move the piece right ($before, then $after)" ;;
  esac
}
no_yes() {  # KEYCODE GROUPNAME: the key answers nothing in "Really quit?"
  keys F5
  wait_focus confirm >/dev/null
  press "$1"
  keys n
  wait_gone confirm
  kill -0 "$GAME_PID" 2>/dev/null || fail "$2: key $1 answered Yes"
  wait_focus Plumbo >/dev/null
}
keys F1 F3
moves $us_z left us
moves $us_y right us
keys F3
no_yes $us_z us

group 0  # back to German
keys F3
moves $us_y left de   # labelled Z on German
moves $us_z right de  # labelled Y
keys F3
no_yes $us_y de

keys F5
wait_focus confirm >/dev/null
press $us_z  # Y on German: Yes
expect_exit "$GAME_PID" 0
h=$(hex "$GAME/plumbo.cfg")
echo "$h" | grep -q "065b6c6566745d025a" || fail "Left is not saved as Z (90)"
echo "$h" | grep -q "075b72696768745d0259" || fail "Right is not saved as Y (89)"
echo "keyboard_group: ok"
