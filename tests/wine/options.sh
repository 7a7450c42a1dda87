#!/usr/bin/env bash
# The real plumbo.exe under wine: the key dialog chooses a clockwise key and
# unticks the background; the window turns plain at once, the key turns the
# piece clockwise, and after a restart both are there again.
source "$(dirname "$0")/lib.sh" "$1" "$2" options

PLAIN='srgb(42,56,80)'  # the skin's plain background

# The screen's colour at a point of a window.
window_pixel() {
  local x y
  read -r x y < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    END { print x, y }')
  snap
  pixel $((x + $2)) $((y + $3))
}

# Starts games until the piece is a T, L or J (their two turns differ),
# paused; prints its shape.
asymmetric_piece() {
  local win=$1 shape confirm
  for _ in $(seq 30); do
    keys_to "$win" F1
    if confirm=$(xdotool search --onlyvisible --name '^confirm$' 2>/dev/null | head -1) && [ -n "$confirm" ]; then
      keys_to "$confirm" y
      wait_gone confirm
    fi
    keys_to "$win" F3
    shape=$(bucket_cells "$win" | normalise | tr '\n' ' ')
    case "$shape" in
      "0,1 1,0 1,1 2,1 " | "0,1 1,1 2,0 2,1 " | "0,0 0,1 1,1 2,1 ") echo "$shape"; return 0 ;;
    esac
  done
  fail "no T, L or J in 30 games"
}
normalise() {
  awk -F, '{ x[NR] = $1; y[NR] = $2; if (NR == 1 || $1 < mx) mx = $1; if (NR == 1 || $2 < my) my = $2 }
           END { for (i = 1; i <= NR; i++) print x[i] - mx "," y[i] - my }' | sort
}

# x turns the entering piece a quarter turn clockwise, as the rotation table has it.
expect_clockwise() {
  local win=$1 start turned want
  start=$(asymmetric_piece "$win")
  keys_to "$win" F3 x F3
  turned=$(bucket_cells "$win" | normalise | tr '\n' ' ')
  case "$start" in
    "0,1 1,0 1,1 2,1 ") want="0,0 0,1 0,2 1,1 " ;;  # T: pointing right
    "0,1 1,1 2,0 2,1 ") want="0,0 0,1 0,2 1,2 " ;;  # L
    "0,0 0,1 1,1 2,1 ") want="0,0 0,1 0,2 1,0 " ;;  # J
  esac
  [ "$turned" = "$want" ] || fail "x turned $start into $turned, not $want"
  keys_to "$win" F3
}

start_game
win=$(wait_window Plumbo)
sleep 0.5
[ "$(window_pixel "$win" 200 97)" != "$PLAIN" ] || fail "plain before anything was chosen"
keys_to "$win" F2
dialog=$(wait_window config)
# Tab to the clockwise list and type its key; Tab on to the background, Space; OK.
keys_to "$dialog" Tab Tab x Tab Tab Tab Tab Tab Tab Tab space Return
wait_gone config
sleep 0.5
[ "$(window_pixel "$win" 200 97)" = "$PLAIN" ] || fail "not plain after OK: $(window_pixel "$win" 200 97)"
expect_clockwise "$win"
quit_game "$win"
h=$(hex "$GAME/plumbo.cfg")
echo "$h" | grep -q "0a5b726f7461746563775d0258" || fail "no [rotatecw] 88 in the file"
echo "$h" | grep -q "0c5b6261636b67726f756e645d0200" || fail "no [background] 0 in the file"

start_game
win=$(wait_window Plumbo)
sleep 0.5
[ "$(window_pixel "$win" 200 97)" = "$PLAIN" ] || fail "not plain after a restart"
expect_clockwise "$win"
quit_game "$win"
echo "options: ok"
