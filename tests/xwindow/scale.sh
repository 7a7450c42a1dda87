#!/usr/bin/env bash
# A high-density screen (Xft.dpi: 192): every window twice the size, each of
# its pixels a 2 x 2 block of the picture at 1x, and keys, the mouse on the
# buttons and a drag all in step. PLUMBO_SCALE=1 brings back 1x. Both
# screenshots are kept in the test's output folder.
source "$(dirname "$0")/lib.sh" "$1" scale
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.antialias:\t1\nXft.dpi:\t192\n')"
size() { xdotool getwindowgeometry "$1" | awk '/Geometry:/ { print $2 }'; }
place() { xdotool getwindowgeometry "$1" | awk '/Position:/ { print $2 }'; }
shoot() { xdotool mousemove 0 0; sleep 0.4; import -window "$1" "$2"; }
differ() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# At 1x first, for the picture to compare with.
LAUNCH="env PLUMBO_SCALE=1" start_game
win=$(wait_window Plumbo)
[ "$(size "$win")" = 446x439 ] || fail "with PLUMBO_SCALE=1 the window is $(size "$win"), not 446x439"
shoot "$win" "$OUT/scale-1x.png"
xdotool windowfocus "$win" 2>/dev/null || true
quit_game

start_game
win=$(wait_window Plumbo)
[ "$(size "$win")" = 892x878 ] || fail "at 192 dpi the window is $(size "$win"), not 892x878"
shoot "$win" "$OUT/scale-2x.png"
# Exactly the 1x picture, each pixel doubled: a rectangle off by one pixel, or
# one drawn at 1x, shows here.
convert "$OUT/scale-1x.png" -sample 200% "$WORK/1x-doubled.png"
n=$(differ "$WORK/1x-doubled.png" "$OUT/scale-2x.png")
[ "$n" = 0 ] || fail "the 2x window differs from the 1x one doubled in $n pixels (see $OUT/scale-*.png)"

xdotool windowfocus "$win" 2>/dev/null || true
wait_focus Plumbo >/dev/null
# The mouse: "F2 Config" at (376, 118) in 1x is at twice that on the screen.
click_at "$win" 752 236
cfg=$(wait_focus config)
[ "$(size "$cfg")" != "" ] && case $(size "$cfg") in *[13579]x*|*x*[13579]) fail "the key dialog is $(size "$cfg")" ;; esac
keys Escape
wait_gone config
wait_focus Plumbo >/dev/null

# Keys: a game, and Left moves the piece one cell (32 screen pixels) left.
bucket2x() {  # the bucket's filled cells, read off a screenshot taken back to 1x
  sleep 0.3
  import -window "$win" "$WORK/shot2x.png"
  convert "$WORK/shot2x.png" -sample 50% -crop 160x400+9+25 +repage -sample 20x50! txt:- |
    awk -F'[(),: ]+' 'NR > 1 {
      r = $3; g = $4; b = $5; lo = r; hi = r
      if (g < lo) lo = g; if (b < lo) lo = b; if (g > hi) hi = g; if (b > hi) hi = b
      if (lo == 0 && hi > 0) print int($1 / 2) "," int($2 / 2) }' | sort -u -t, -k2,2n -k1,1n
}
left_edge() { bucket2x | cut -d, -f1 | sort -n | head -1; }
keys F1 F3
before=$(left_edge)
[ -n "$before" ] || fail "no piece in the bucket after F1"
keys F3 Left F3
after=$(left_edge)
[ "$after" = $((before - 1)) ] || fail "Left moved the piece from column $before to $after"
keys F3

# A drag by the title strip moves the window by as many screen pixels as the
# pointer went.
drag() {
  xdotool mousemove --window "$1" "$2" "$3" mousedown 1
  sleep 0.2
  for _ in 1 2 3 4; do xdotool mousemove_relative -- "$(($4 / 4))" "$(($5 / 4))"; sleep 0.1; done
  xdotool mouseup 1
  sleep 0.3
}
IFS=, read -r x0 y0 <<<"$(place "$win")"
drag "$win" 600 12 -120 -80
[ "$(place "$win")" = "$((x0 - 120)),$((y0 - 80))" ] ||
  fail "a drag by (-120, -80) moved the window from $x0,$y0 to $(place "$win")"
# A press on a button moves nothing ("F4 About" at (260, 178) in 1x).
drag "$win" 520 356 60 60
[ "$(place "$win")" = "$((x0 - 120)),$((y0 - 80))" ] || fail "a drag that began on a button moved the window"
xdotool search --onlyvisible --name '^about$' >/dev/null && fail "a button let go elsewhere did its command"
quit_game
# The settings file keeps the place in screen pixels.
read -r left top <<<"$(saved_position "$GAME/plumbo.cfg")"
[ "$left,$top" = "$((x0 - 120)),$((y0 - 80))" ] ||
  fail "the saved place is $left,$top, not the screen's $((x0 - 120)),$((y0 - 80))"
# The next start stands where this one was left; a PLUMBO_SCALE that is no
# scale is reported, and the screen's dpi decides.
LAUNCH="env PLUMBO_SCALE=huge" start_game
win=$(wait_window Plumbo)
[ "$(size "$win")" = 892x878 ] || fail "with PLUMBO_SCALE=huge the window is $(size "$win"), not 892x878"
[ "$(place "$win")" = "$left,$top" ] || fail "the next start stands at $(place "$win"), not at $left,$top"
grep -qx "plumbo: PLUMBO_SCALE=huge is not a whole number from 1 to 8; the screen's dpi decides." "$WORK/game.err" ||
  fail "PLUMBO_SCALE=huge was not reported"
xdotool windowfocus "$win" 2>/dev/null || true
wait_focus Plumbo >/dev/null
quit_game
echo "scale: ok"
