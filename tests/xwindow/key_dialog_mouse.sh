#!/usr/bin/env bash
# The key dialog by mouse: the F2 Config button, a list opened by a click, a row
# chosen by a click, OK; the key is in the saved file.
source "$(dirname "$0")/lib.sh" "$1" key_dialog_mouse
start_game
win=$(wait_window Plumbo)
click_at "$win" 376 118  # "F2 Config"
cfg=$(wait_window config)
click_at "$cfg" 190 70   # the Left list opens below itself
# Its open list shows eight rows of 22 pixels from y = 84; the first is <NO KEY>,
# the list opened at CRSR-LEFT (row 10), so the rows shown are 3 to 10:
# ESC, SPACE, PAGE-UP, PAGE-DOWN, END, HOME, CRSR-LEFT... Choose HOME (row 9).
click_at "$cfg" 190 $((84 + 1 + 6 * 22 + 11))
click_at "$cfg" 120 416  # OK
wait_gone config
wait_focus Plumbo >/dev/null
quit_game
hex "$GAME/plumbo.cfg" | grep -q "065b6c6566745d0224" || fail "Left is not HOME (36) in the file"
echo "key_dialog_mouse: ok"
