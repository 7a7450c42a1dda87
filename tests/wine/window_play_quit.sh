#!/usr/bin/env bash
# The real plumbo.exe under wine: the window "Plumbo" at 446 x 439 with its
# rounded shape, F1 starts a game whose piece falls, the arrows move it, a
# press on the surface drags the window, Alt+F4 and another program's close
# request ask first, F5 and Y end the game with exit code
# 0, and the file beside the executable holds the default table, the default
# keys and where the window was.
source "$(dirname "$0")/lib.sh" "$1" "$2" window_play_quit
start_game
win=$(wait_window Plumbo)
read -r x y w h < <(xwininfo -id "$win" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
  /^ *Width/ { w = $NF } /^ *Height/ { h = $NF } END { print x, y, w, h }')
[ "$w x $h" = "446 x 439" ] || fail "the window is $w x $h, not 446 x 439"
sleep 0.5
snap
# The corners are cut away: the desktop shows there. The edges' middles and
# a point just inside each corner's curve are the window's.
for p in "0 0" "445 0" "0 438" "445 438" "2 2" "443 436"; do
  set -- $p
  [ "$(pixel $((x + $1)) $((y + $2)))" = "$DESKTOP" ] || fail "corner point $1,$2 is not the desktop's"
done
for p in "223 0" "0 219" "444 219" "223 437" "10 10" "435 428"; do
  set -- $p
  [ "$(pixel $((x + $1)) $((y + $2)))" != "$DESKTOP" ] || fail "the window lacks its point $1,$2"
done

keys_to "$win" F1
first=$(bucket_cells "$win")
[ -n "$first" ] || fail "F1 brought no piece"
sleep 1.5
fallen=$(bucket_cells "$win")
[ "$(min_row <<<"$fallen")" -gt "$(min_row <<<"$first")" ] || fail "the piece does not fall: $(echo $first) then $(echo $fallen)"
before=$(min_col <<<"$fallen")
keys_to "$win" Left Left
[ "$(bucket_cells "$win" | min_col)" = $((before - 2)) ] || fail "Left twice did not move the piece two columns"
keys_to "$win" Right
[ "$(bucket_cells "$win" | min_col)" = $((before - 1)) ] || fail "Right did not move the piece back a column"

# A press on the title strip moves the window with the pointer.
xdotool mousemove $((x + 300)) $((y + 8)) mousedown 1
for step in 1 2 3 4 5; do xdotool mousemove $((x + 300 + step * 10)) $((y + 8 + step * 8)); sleep 0.05; done
xdotool mouseup 1
sleep 0.5
read -r nx ny < <(xwininfo -id "$win" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
[ "$nx $ny" = "$((x + 50)) $((y + 40))" ] || fail "dragged by 50,40 the window went from $x,$y to $nx,$ny"

# The system's close requests ask first, as F5 does: Alt+F4, and another
# program's close (taskkill without /f sends the windows WM_CLOSE).
keys_to "$win" alt+F4
keys_to "$(wait_window confirm)" n
wait_gone confirm
wine taskkill /im plumbo.exe >/dev/null 2>&1 || true
keys_to "$(wait_window confirm)" n
wait_gone confirm
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended on a close request answered No"

quit_game "$win"
cfg=$GAME/plumbo.cfg
[ -f "$cfg" ] || fail "no plumbo.cfg beside the executable"
[ "$(saved_names "$cfg" | sort -u)" = Quelp ] || fail "not the default table: $(saved_names "$cfg" | tr '\n' ' ')"
[ "$(saved_names "$cfg" | wc -l)" = 10 ] || fail "not ten entries"
hex "$cfg" | grep -q "065b6c6566745d0225" || fail "no [left] = 37 in the file"
[ "$(saved_position "$cfg")" = "$nx $ny" ] || fail "saved position $(saved_position "$cfg"), the window was at $nx $ny"
echo "window_play_quit: ok"
