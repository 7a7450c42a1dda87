#!/usr/bin/env bash
# On a German keyboard with a compose key, what a player types reaches the
# name prompt as the characters it makes: a letter key, the umlaut key, a dead
# key before a letter (´ then e: é), the compose key with two keys (Compose
# a e: æ; Compose o /: ø), and Backspace over a character a dead key made. The name
# is saved in the Western code page.
source "$(dirname "$0")/lib.sh" "$1" typing_de
setxkbmap -layout de -option -option compose:menu  # lasts: the display does not reset (see lib.sh)
setxkbmap -query | grep -q '^layout: *de$' || fail "the layout is not German"
setxkbmap -query | grep -q 'compose:menu' || fail "no compose key"
low_table_file "$GAME/plumbo.cfg"
[ -z "${PLUMBO_USER:-}" ] || chown "$PLUMBO_USER:" "$GAME/plumbo.cfg"  # the player's own file
start_game
win=$(wait_window Plumbo)
xdotool windowfocus "$win" 2>/dev/null || true
play_to_prompt
# Z is the key labelled Z (where US has Y); the umlaut key types ä at once.
keys Z o dead_acute e space adiaeresis
keys Multi_key a e
keys Multi_key o slash
# A character made with a dead key, taken back.
keys dead_circumflex a BackSpace
keys Return
wait_gone Prompt
wait_focus Plumbo >/dev/null
quit_game
# "Zoé äæø" in Windows-1252, seven bytes after the string tag and its length.
hex "$GAME/plumbo.cfg" | grep -q "06075a6fe920e4e6f8" || {
  echo "typing_de: names in the saved table: $(saved_names "$GAME/plumbo.cfg" | tr '\n' '|')" >&2
  fail "\"Zoé äæø\" is not in the saved file"
}
echo "typing_de: ok"
