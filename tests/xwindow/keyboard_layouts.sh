#!/usr/bin/env bash
# Letter keys go by their label on each layout, and a key that types
# punctuation on a US letter place plays no letter. For each layout Left is
# bound (from the key dialog's list) to a letter that layout moves; the key
# labelled with it moves the piece left, the key at that letter's US place
# (punctuation, or another letter) does not, and the key labelled Y answers
# "Really quit?". Keys are pressed by X keycode, as the hand presses them.
source "$(dirname "$0")/lib.sh" "$1" keyboard_layouts
press() { for k in "$@"; do "$XPROBE" press "$k"; sleep 0.08; done; }
left_edge() { bucket_cells "$win" | cut -d, -f1 | sort -n | head -1; }
# layout|variant|letter|steps up from the list's end|labelled key|key at its US place|labelled Y
while IFS='|' read -r layout variant letter up labelled place yes; do
  what="$layout${variant:+ $variant}"
  setxkbmap "$layout" ${variant:+-variant "$variant"}
  start_game
  win=$(wait_window Plumbo)
  xdotool windowfocus "$win" 2>/dev/null || true
  keys F2
  wait_focus config >/dev/null
  keys Tab End
  for _ in $(seq "$up"); do keys Up; done
  keys Return
  wait_gone config
  wait_focus Plumbo >/dev/null
  keys F1 F3
  start=$(left_edge)
  keys F3; press "$place"; keys F3
  after=$(left_edge)
  [ "$after" = "$start" ] || fail "$what: the key at US $letter's place (keycode $place) played $letter"
  keys F3; press "$labelled"; keys F3
  moved=$(left_edge)
  [ "$moved" -lt "$after" ] || fail "$what: the key labelled $letter (keycode $labelled) did not play it"
  keys F3 F5
  wait_focus confirm >/dev/null
  press "$yes"
  expect_exit "$GAME_PID" 0
  echo "$what: ok"
done <<'CASES'
de||Z|15|29|52|52
fr||M|28|47|58|29
us|dvorak|W|18|59|25|28
us|dvorak|Q|24|53|24|28
ru||Q|24|24|61|29
CASES
echo "keyboard_layouts: ok"
