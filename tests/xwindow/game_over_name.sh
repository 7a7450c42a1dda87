#!/usr/bin/env bash
# A game played to its end by dropping every piece in the middle: with a score
# table whose tenth entry is low, the name prompt comes, and the name typed
# stands in the saved table.
source "$(dirname "$0")/lib.sh" "$1" game_over_name
low_table_file "$GAME/plumbo.cfg"
start_game
win=$(wait_window Plumbo)
xdotool windowfocus "$win" 2>/dev/null || true
play_to_prompt
xdotool type --delay 60 "Robin"
keys Return
wait_gone Prompt
wait_focus Plumbo >/dev/null
quit_game
hex "$GAME/plumbo.cfg" | grep -q "0605526f62696e" || fail "Robin is not in the saved file"
echo "game_over_name: ok"
