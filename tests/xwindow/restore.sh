#!/usr/bin/env bash
# A second start brings the game to the front: while an error shows before the
# main window, from behind another program's window, with a dialog open (the
# dialog stays on top and keeps the keyboard), with a dialog over a dialog, and
# (under a window manager) from minimised, also with the dialog minimised on
# its own, from "show the desktop" and from another virtual desktop. A click on the main window under a
# dialog brings the dialog back over it.
# A click on the game while another program has the keyboard counts.
source "$(dirname "$0")/lib.sh" "$1" restore
xmessage -geometry 900x800+150+100 "another program" &
cover=$(wait_window xmessage)

# A damaged settings file: its error shows while the main window is being made.
printf '\001\006\011[pla' >"$GAME/plumbo.cfg"
start_game
error=$(wait_focus error)
activate "$cover"
second_start
wait_on_top "$cover" "$error"
wait_focus error >/dev/null
keys Escape  # go on playing
wait_gone error
main=$(wait_window Plumbo)
wait_focus Plumbo >/dev/null

# Covered: the main window comes back on top with the keyboard.
activate "$cover"
second_start
wait_on_top "$cover" "$main"
wait_focus Plumbo >/dev/null

# About open, then covered.
keys F4
about=$(wait_focus about)
activate "$cover"
second_start
wait_on_top "$main" "$about"
wait_focus about >/dev/null
# A click on the main window under it brings About back over it.
click_at "$main" 100 300
wait_on_top "$main" "$about"
wait_focus about >/dev/null
keys Return
wait_gone about
wait_focus Plumbo >/dev/null

# The key dialog with its warning over it: preset CURSOR 1, then Left set to
# the key Fast down has, and OK.
keys F2
config=$(wait_focus config)
keys Down Tab Down Down Down Return
warning=$(wait_focus information)
activate "$cover"
second_start
wait_on_top "$main" "$config" "$warning"
wait_focus information >/dev/null
keys Return
wait_gone information
wait_focus config >/dev/null
keys Escape
wait_gone config
wait_focus Plumbo >/dev/null

# The click that brings the game forward also presses the button it lands on.
xmessage -title other -geometry 200x80+0+0 "a small window" &
other=$(wait_window other)
activate "$other"
click_at "$main" 262 178  # "F4 About"
wait_focus about >/dev/null
keys Return
wait_gone about
wait_focus Plumbo >/dev/null

if [ -n "${PLUMBO_WM:-}" ]; then  # nothing minimises a window without one
  xdotool windowminimize "$main"
  wait_gone Plumbo
  second_start
  wait_window Plumbo >/dev/null
  wait_on_top "$main"
  wait_focus Plumbo >/dev/null
  # Minimised while About is open.
  keys F4
  about=$(wait_focus about)
  xdotool windowminimize "$main"
  wait_gone Plumbo
  second_start
  wait_window Plumbo >/dev/null
  wait_on_top "$main" "$about"
  wait_focus about >/dev/null
  # The dialog minimised on its own, then the main window: both come back,
  # the dialog on top (else the main window would take no input).
  xdotool windowminimize "$about"
  wait_gone about
  xdotool windowminimize "$main"
  wait_gone Plumbo
  second_start
  wait_window Plumbo >/dev/null
  wait_window about >/dev/null
  wait_on_top "$main" "$about"
  wait_focus about >/dev/null
  # "Show the desktop" takes every window out of view without minimising it:
  # the request must not wait for a map that never comes.
  "$XPROBE" show-desktop
  wait_gone about
  second_start
  wait_window about >/dev/null
  wait_on_top "$main" "$about"
  wait_focus about >/dev/null
  # The player has gone to another virtual desktop: the game comes to that one
  # (a manager marks a window elsewhere at most), About still on top.
  [ "$(xdotool get_num_desktops)" -gt 1 ] || fail "openbox has a single desktop"
  xdotool set_desktop 1
  wait_gone about
  second_start
  wait_window about >/dev/null
  wait_on_top "$main" "$about"
  wait_focus about >/dev/null
  [ "$(xdotool get_desktop_for_window "$main")" = 1 ] || fail "the main window stays on its desktop"
  keys Return
  wait_gone about
  wait_focus Plumbo >/dev/null
fi
quit_game
echo "restore: ok"
