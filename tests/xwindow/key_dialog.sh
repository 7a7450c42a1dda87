#!/usr/bin/env bash
# F2 opens the key dialog; the arrow keys choose the NUMPAD preset; Enter
# confirms; the keys are in the saved file.
source "$(dirname "$0")/lib.sh" "$1" key_dialog
start_game
xdotool windowfocus "$(wait_window Plumbo)" 2>/dev/null || true
keys F2
wait_focus config >/dev/null
keys Down Down Down Down Return
wait_gone config
wait_focus Plumbo >/dev/null
quit_game
h=$(hex "$GAME/plumbo.cfg")
for pair in "065b6c6566745d0264" "085b726f746174655d0265" "075b72696768745d0266" \
            "0a5b66617374646f776e5d0262" "065b64726f705d0260"; do
  echo "$h" | grep -q "$pair" || fail "missing $pair in the file"
done
echo "key_dialog: ok"
