#!/usr/bin/env bash
# A window manager's close request (WM_DELETE_WINDOW, as its close button sends
# it): on the main window it asks "Really quit?"; on a dialog it counts as Cancel,
# so the key dialog closes and About, which offers no Cancel, stays.
source "$(dirname "$0")/lib.sh" "$1" wm_close
start_game
main=$(wait_window Plumbo)
xdotool windowfocus "$main" 2>/dev/null || true
wait_focus Plumbo >/dev/null

wm_close "$main"
wait_focus confirm >/dev/null
keys n
wait_gone confirm
wait_focus Plumbo >/dev/null
kill -0 "$GAME_PID" || fail "the game ended on No"

keys F2
wm_close "$(wait_focus config)"
wait_gone config
wait_focus Plumbo >/dev/null

keys F4
about=$(wait_focus about)
wm_close "$about"
sleep 0.5  # time enough for the request to arrive; nothing is to come of it
wait_focus about >/dev/null
keys Return
wait_gone about
wait_focus Plumbo >/dev/null

wm_close "$main"
wait_focus confirm >/dev/null
keys y
expect_exit "$GAME_PID" 0
echo "wm_close: ok"
