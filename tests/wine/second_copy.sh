#!/usr/bin/env bash
# A second start brings the first copy back: its main window, minimised with
# the About box open, is restored, the About box comes above it and holds the
# keyboard (without a window manager: see below); the second copy opens no
# window and ends with exit code 0.
source "$(dirname "$0")/lib.sh" "$1" "$2" second_copy
start_game
first=$GAME_PID
win=$(wait_window Plumbo)
keys_to "$win" F4
wait_window about >/dev/null
wine "$PROBE" minimise
# (A minimised window stays "visible" to Windows.)
for _ in $(seq 50); do [ "$(wine "$PROBE" state | tr -d '\r')" = "1 1" ] && break; sleep 0.1; done
[ "$(wine "$PROBE" state | tr -d '\r')" = "1 1" ] || fail "the main window was not minimised"

start_game
expect_exit "$GAME_PID" 0
GAME_PID=$first
[ "$(wine "$PROBE" state | tr -d '\r')" = "0 1" ] || fail "the main window is still minimised"
wait_window Plumbo >/dev/null
if [ -z "${PLUMBO_WM:-}" ]; then
  wait_foreground about
else
  # A manager gives the keyboard to the window it maps again, after wine has
  # taken the About box's activation as done (it was active all along).
  xdotool windowactivate "$(wait_window about)" 2>/dev/null || true
fi
# The About box is above the main window on the screen too.
about=$(wait_window about)
read -r ax ay < <(xwininfo -id "$about" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
snap
before=$(pixel $((ax + 40)) $((ay + 40)))
keys_to "$about" Return
wait_gone about
wait_foreground Plumbo
snap
[ "$(pixel $((ax + 40)) $((ay + 40)))" != "$before" ] || fail "the About box was not on top"
# Only one game ran: nothing else was started.
[ "$(xdotool search --onlyvisible --name '^Plumbo$' | wc -l)" = 1 ] || fail "more than one main window"
quit_game "$win"
echo "second_copy: ok"
