#!/usr/bin/env bash
# Pause freezes the bucket and F3 again lets it fall; About opens and closes
# with Enter; F1 during a game asks first, and No changes nothing.
source "$(dirname "$0")/lib.sh" "$1" pause_and_dialogs
start_game
win=$(wait_window Plumbo)
xdotool windowfocus "$win" 2>/dev/null || true
keys F1 F3
a=$(bucket_cells "$win"); sleep 1.2; b=$(bucket_cells "$win")
[ "$a" = "$b" ] || fail "the piece moved while paused"
keys F3
sleep 1.2
c=$(bucket_cells "$win")
[ "$c" != "$b" ] || fail "the piece did not fall after the pause"
keys F4
wait_focus about >/dev/null
keys Return
wait_gone about
wait_focus Plumbo >/dev/null
keys F1
wait_focus confirm >/dev/null
keys n
wait_gone confirm
wait_focus Plumbo >/dev/null
quit_game
echo "pause_and_dialogs: ok"
