#!/usr/bin/env bash
# The key dialog's options in the real window: a clockwise key and the plain
# background chosen with the keyboard, saved; the game turns the piece
# clockwise with that key and every window shows the plain background; after a
# restart both are there again. Screenshots of both looks go to $OUT.
source "$(dirname "$0")/lib.sh" "$1" options

PLAIN=2a3850  # the skin's plain background, as red, green, blue

# The colour of one pixel of a window, as rrggbb.
pixel() {
  import -window "$1" "$WORK/px.png"
  convert "$WORK/px.png" -crop "1x1+$2+$3" +repage -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1 |
    tr -d '#' | tr 'A-F' 'a-f'
}
# How many colours a part of a window shows (W x H at X, Y).
colours() {
  import -window "$1" "$WORK/area.png"
  convert "$WORK/area.png" -crop "$2x$3+$4+$5" +repage -format %k info:
}
# The bare surface between the preview and the buttons, and between the
# title strip's stripes: one colour, the plain one; many with the waves.
expect_plain() {
  local win=$1 what=$2
  sleep 0.3
  [ "$(colours "$win" 240 12 185 93)" = 1 ] || fail "$what: the surface is not one colour"
  [ "$(pixel "$win" 200 97)" = $PLAIN ] || fail "$what: the surface is $(pixel "$win" 200 97), not $PLAIN"
}
expect_waves() {
  sleep 0.3
  [ "$(colours "$1" 240 12 185 93)" -gt 20 ] || fail "$2: no colour waves"
}

# Starts games until the piece is one whose clockwise and counter-clockwise
# turns differ (T, L or J), paused; prints its shape.
asymmetric_piece() {
  local win=$1 shape
  for _ in $(seq 30); do
    xdotool key --delay 20 F1 F3
    sleep 0.3
    # F1 over a running game asks first.
    if xdotool search --onlyvisible --name '^confirm$' >/dev/null 2>&1; then
      keys y
      sleep 0.2
      keys F3
    fi
    shape=$(bucket_cells "$win" | normalise | tr '\n' ' ')
    case "$shape" in
      "0,1 1,0 1,1 2,1 " | "0,1 1,1 2,0 2,1 " | "0,0 0,1 1,1 2,1 ") echo "$shape"; return 0 ;;
    esac
  done
  fail "no T, L or J in 30 games"
}

# The clockwise key turns the entering piece to the shape the rotation table
# gives a quarter turn clockwise; Up turns it back.
expect_clockwise() {
  local win=$1 start turned back
  start=$(asymmetric_piece "$win")
  xdotool key --delay 20 F3 x F3
  turned=$(bucket_cells "$win" | normalise | tr '\n' ' ')
  case "$start" in
    "0,1 1,0 1,1 2,1 ") want="0,0 0,1 0,2 1,1 " ;;  # T: pointing right
    "0,1 1,1 2,0 2,1 ") want="0,0 0,1 0,2 1,2 " ;;  # L: standing, foot to the right
    "0,0 0,1 1,1 2,1 ") want="0,0 0,1 0,2 1,0 " ;;  # J: standing, hook to the right at the top
  esac
  [ "$turned" = "$want" ] || fail "x turned $start into $turned, not $want"
  xdotool key --delay 20 F3 Up F3
  back=$(bucket_cells "$win" | normalise | tr '\n' ' ')
  [ "$back" = "$start" ] || fail "Up after x gave $back, not $start"
  keys F3
}

start_game
win=$(wait_window Plumbo)
xdotool windowfocus "$win" 2>/dev/null || true
expect_waves "$win" "the first start"
import -window "$win" "$OUT/options-waves-main.png"
keys F2
dialog=$(wait_focus config)
import -window "$dialog" "$OUT/options-waves-config.png"
# Tab to the clockwise list, type its key; Tab on to the background, Space.
keys Tab Tab x
for _ in $(seq 7); do keys Tab; done
keys space
import -window "$dialog" "$OUT/options-chosen-config.png"
keys Return
wait_gone config
wait_focus Plumbo >/dev/null
expect_plain "$win" "after OK"
expect_clockwise "$win"
quit_game
h=$(hex "$GAME/plumbo.cfg")
echo "$h" | grep -q "0a5b726f7461746563775d0258" || fail "no [rotatecw] 88 in the file"
echo "$h" | grep -q "0c5b6261636b67726f756e645d0200" || fail "no [background] 0 in the file"

# Again, from the file.
start_game
win=$(wait_window Plumbo)
xdotool windowfocus "$win" 2>/dev/null || true
expect_plain "$win" "after a restart"
import -window "$win" "$OUT/options-plain-main.png"
expect_clockwise "$win"
keys F2
dialog=$(wait_focus config)
sleep 0.3
[ "$(pixel "$dialog" 200 300)" = $PLAIN ] || fail "the key dialog is not plain"
import -window "$dialog" "$OUT/options-plain-config.png"
keys Escape
wait_gone config
quit_game
echo "options: ok"
