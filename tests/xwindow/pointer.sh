#!/usr/bin/env bash
# The pointer is a hand over the main window's five buttons and over a dialog's
# buttons, and the arrow over the surface and over a main window that a dialog
# blocks, also on a bare X server whose own pointer is a cross. Pictures are
# read from the X server (XFixes).
source "$(dirname "$0")/lib.sh" "$1" pointer
hand=$("$XPROBE" font-cursor 60)   # the X cursor font's hand2, which SDL shows as its hand
plain=$("$XPROBE" font-cursor 68)  # left_ptr, the arrow
xdotool mousemove 2 2
[ "$("$XPROBE" cursor)" != "$plain" ] || fail "the bare server's own pointer is the arrow already"

# Waits until the pointer shows the picture WANT (called NAME in messages).
wait_pointer() {
  local got=""
  for _ in $(seq 100); do
    got=$("$XPROBE" cursor)
    [ "$got" = "$1" ] && return 0
    sleep 0.05
  done
  fail "over $2 the pointer is $got, not the $3 ($1)"
}
# Moves the pointer to X, Y of a window and checks the picture.
over() {
  local win=$1 x=$2 y=$3 want=$4 what=$5
  xdotool mousemove --window "$win" "$x" "$y"
  if [ "$want" = hand ]; then wait_pointer "$hand" "$what" hand; else wait_pointer "$plain" "$what" arrow; fi
}

start_game
main=$(wait_window Plumbo)
over "$main" 246 118 hand "F1 New game"
over "$main" 100 6 plain "the title strip"
over "$main" 376 118 hand "F2 Config"
over "$main" 80 200 plain "the bucket"
over "$main" 314 148 hand "F3 Pause"
over "$main" 400 330 plain "the score list"
over "$main" 262 178 hand "F4 About"
over "$main" 316 178 plain "the gap between F4 and F5"
over "$main" 364 178 hand "F5 Quit"

keys F2
config=$(wait_focus config)
over "$config" 120 416 hand "the key dialog's OK"
over "$config" 40 416 plain "the key dialog's surface"
over "$config" 214 416 hand "the key dialog's Cancel"
# F5 Quit's right end lies beside the dialog; the main window takes no input now.
over "$main" 400 178 plain "the blocked main window's F5 Quit"
keys Escape
wait_gone config
wait_focus Plumbo >/dev/null
over "$main" 400 178 hand "F5 Quit again"
quit_game
echo "pointer: ok"
