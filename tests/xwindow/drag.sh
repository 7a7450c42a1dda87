#!/usr/bin/env bash
# The main window and a dialog move when dragged by their surface, but not the
# main window while the dialog blocks it; a dialog opens over the main window
# where it now stands; the next start puts the main window where it was left.
source "$(dirname "$0")/lib.sh" "$1" drag

# A window's place on the screen, "X,Y".
place() { xdotool getwindowgeometry "$1" | awk '/Position:/ { print $2 }'; }
# Waits until a window stands at X,Y.
wait_place() {
  local at=""
  for _ in $(seq 200); do
    at=$(place "$1")
    [ "$at" = "$2,$3" ] && return 0
    sleep 0.05
  done
  fail "the window stands at $at, not at $2,$3"
}
# Presses the left button at X, Y of a window, moves the pointer by DX, DY in
# four steps and lets go.
drag() {
  local win=$1 x=$2 y=$3 dx=$4 dy=$5
  xdotool mousemove --window "$win" "$x" "$y" mousedown 1
  sleep 0.2
  for i in 1 2 3 4; do
    xdotool mousemove_relative -- $((dx * i / 4 - dx * (i - 1) / 4)) $((dy * i / 4 - dy * (i - 1) / 4))
    sleep 0.1
  done
  xdotool mouseup 1
}

start_game
main=$(wait_window Plumbo)
xdotool windowfocus "$main" 2>/dev/null || true
wait_focus Plumbo >/dev/null
IFS=, read -r x0 y0 <<<"$(place "$main")"
drag "$main" 300 6 -120 -90  # the title strip
wait_place "$main" $((x0 - 120)) $((y0 - 90))
x1=$((x0 - 120)) y1=$((y0 - 90))
# A press on a button moves nothing.
drag "$main" 376 118 50 50  # "F2 Config": it opens the key dialog when let go over it
sleep 0.3
[ "$(place "$main")" = "$x1,$y1" ] || fail "a drag that began on a button moved the window"
xdotool search --onlyvisible --name '^config$' >/dev/null && fail "a button let go elsewhere did its command"

# About opens over the window, a third of the free height down; then it moves.
keys F4
about=$(wait_focus about)
eval "$(xdotool getwindowgeometry --shell "$main" | sed 's/^/M/')"
eval "$(xdotool getwindowgeometry --shell "$about" | sed 's/^/A/')"
wait_place "$about" $((MX + (MWIDTH - AWIDTH) / 2)) $((MY + (MHEIGHT - AHEIGHT) / 3))
drag "$about" 10 6 70 -40
wait_place "$about" $((AX + 70)) $((AY - 40))
[ "$(place "$main")" = "$x1,$y1" ] || fail "moving the dialog moved the main window"
# The main window under the dialog takes no input: it does not move.
drag "$main" 100 6 50 50
wait_on_top "$main" "$about"
wait_focus about >/dev/null
sleep 0.3
[ "$(place "$main")" = "$x1,$y1" ] || fail "the main window moved while About was open"
keys Return
wait_gone about
wait_focus Plumbo >/dev/null
quit_game

start_game
main=$(wait_window Plumbo)
wait_place "$main" "$x1" "$y1"
xdotool windowfocus "$main" 2>/dev/null || true

if [ -z "${PLUMBO_WM:-}" ]; then
  # A window manager that starts while the game runs puts no frame around it,
  # and the window still moves by its surface.
  start_openbox
  for _ in $(seq 100); do
    frame=$(xprop -id "$main" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p')
    [ -n "$frame" ] && break
    sleep 0.05
  done
  [ "$frame" = "0, 0, 0, 0" ] || fail "openbox put a frame of $frame around the game"
  IFS=, read -r x1 y1 <<<"$(place "$main")"
  drag "$main" 300 6 40 30
  wait_place "$main" $((x1 + 40)) $((y1 + 30))
  xdotool windowfocus "$main" 2>/dev/null || true
  wait_focus Plumbo >/dev/null
fi
quit_game
echo "drag: ok"
