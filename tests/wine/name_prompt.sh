#!/usr/bin/env bash
# A game played to its end at the name prompt, in a folder named "späß": the
# prompt takes typed text, Western letters included, and the file in that
# folder holds the name in Windows-1252.
source "$(dirname "$0")/lib.sh" "$1" "$2" name_prompt
folder="$WORK/späß"
mkdir "$folder"
mv "$GAME/plumbo.exe" "$folder/"
# Ten entries of 1 point: any game with points ends at the prompt.
low_table_file "$folder/plumbo.cfg"
start_game "$folder"
win=$(wait_window Plumbo)
keys_to "$win" F1
for _ in $(seq 60); do
  xdotool search --onlyvisible --name '^Prompt$' >/dev/null 2>&1 && break
  xdotool key space; sleep 0.05; xdotool key Down; sleep 0.1
done
prompt=$(wait_window Prompt)
wait_foreground Prompt
# A drop key that came just after the prompt opened typed a space into it.
xdotool mousemove --window "$prompt" 20 20 key --delay 30 End BackSpace BackSpace BackSpace
# (Lower case: xdotool's borrowed keys give wine no shift for a capital.)
xdotool type --delay 80 'Zoë ça'
sleep 0.3
keys_to "$prompt" Return
wait_gone Prompt
quit_game "$win"
names=$(saved_names "$folder/plumbo.cfg")
grep -qx 'Zoë ça' <<<"$names" || fail "the name typed is not in the table: $(echo $names)"
hex "$folder/plumbo.cfg" | grep -q "065a6feb20e761" || fail "the name is not stored in Windows-1252"
[ "$(ls "$folder")" = "$(printf 'plumbo.cfg\nplumbo.exe')" ] || fail "left behind: $(ls "$folder")"
echo "name_prompt: ok"
