#!/usr/bin/env bash
# Every dialog belongs to the main window: one task-bar button for the game;
# the About box stays above the main window, also when something activates
# the main window (the task bar, Alt+Tab), and takes the keyboard then;
# minimising the main window takes the About box with it, restoring brings
# both back.
source "$(dirname "$0")/lib.sh" "$1" "$2" owned_dialogs
start_game
win=$(wait_window Plumbo)
keys_to "$win" F4
about=$(wait_window about)
wait_foreground about
[ "$(wine "$PROBE" owner about | tr -d '\r')" = Plumbo ] || fail "the About box's owner is \"$(wine "$PROBE" owner about | tr -d '\r')\""
[ "$(wine "$PROBE" buttons | tr -d '\r')" = 1 ] || fail "$(wine "$PROBE" buttons | tr -d '\r') task-bar buttons"

[ "$(wine "$PROBE" enabled | tr -d '\r')" = 0 ] || fail "the main window takes input under its modal About box"
wine "$PROBE" activate
wait_foreground about
read -r ax ay < <(xwininfo -id "$about" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
snap
above=$(pixel $((ax + 40)) $((ay + 40)))

wine "$PROBE" minimise
for _ in $(seq 50); do [ "$(wine "$PROBE" visible about | tr -d '\r')" = 0 ] && break; sleep 0.1; done
[ "$(wine "$PROBE" visible about | tr -d '\r')" = 0 ] || fail "the About box stays on the desktop with its main window minimised"
wine "$PROBE" restore
for _ in $(seq 50); do [ "$(wine "$PROBE" visible about | tr -d '\r')" = 1 ] && break; sleep 0.1; done
[ "$(wine "$PROBE" visible about | tr -d '\r')" = 1 ] || fail "the About box did not come back with its main window"
[ "$(wine "$PROBE" state | tr -d '\r')" = "0 1" ] || fail "the main window is not restored"
sleep 0.5
snap
[ "$(pixel $((ax + 40)) $((ay + 40)))" = "$above" ] || fail "the About box is not above the main window after the restore"
keys_to "$(wait_window about)" Return
wait_gone about
[ "$(wine "$PROBE" enabled | tr -d '\r')" = 1 ] || fail "the main window takes no input after the About box"
quit_game "$win"
echo "owned_dialogs: ok"
