#!/usr/bin/env bash
# The game among a desktop's other windows: a dialog belongs to its window (a
# transient dialog, back on top with the keyboard when the main window is
# activated from outside); a game minimised or hidden waits, paused, while the
# keyboard going elsewhere alone pauses nothing; a held move goes on to the
# wall while a turn is tapped; and with no game or a paused one the process
# sleeps.
source "$(dirname "$0")/lib.sh" "$1" desktop
xmessage -geometry 300x200+900+700 "another program" &
other=$(wait_window xmessage)
start_game
main=$(wait_focus Plumbo)

# How often the game woke up in 2 seconds: its voluntary context switches.
wakeups() {
  local a b
  a=$(awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }' /proc/"$GAME_PID"/task/*/status)
  sleep 2
  b=$(awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }' /proc/"$GAME_PID"/task/*/status)
  echo $((b - a))
}
# No game: nothing can change, nothing wakes the game (a 50 ms clock would be 40 times).
sleep 0.5
n=$(wakeups)
[ "$n" -le 8 ] || fail "with no game the game woke $n times in 2 s"

# The main window activated from outside: About stays over it with the keyboard.
keys F4
about=$(wait_focus about)
transient=$(xprop -id "$about" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
[ "$((transient))" = "$((main))" ] || fail "About is transient for \"$transient\", not the main window $main"
xprop -id "$about" _NET_WM_WINDOW_TYPE | grep -q '_NET_WM_WINDOW_TYPE_DIALOG' ||
  fail "About is no dialog: $(xprop -id "$about" _NET_WM_WINDOW_TYPE)"
xprop -id "$main" WM_TRANSIENT_FOR | grep -q 'window id' && fail "the main window is transient"
activate "$other"
if [ -n "${PLUMBO_WM:-}" ]; then
  xdotool windowactivate "$main"
else
  xdotool windowraise "$main" windowfocus "$main"
fi
wait_on_top "$main" "$about"
wait_focus about >/dev/null
keys Return
wait_gone about
wait_focus Plumbo >/dev/null

# The keyboard elsewhere: the game goes on.
keys F1
activate "$other"
a=$(bucket_cells "$main"); sleep 1.2; b=$(bucket_cells "$main")
[ "$a" != "$b" ] || fail "the game stopped when another window got the keyboard"

# Minimised (without a window manager: hidden), the game waits, paused.
if [ -n "${PLUMBO_WM:-}" ]; then
  xdotool windowminimize "$main"
  sleep 0.5
  xdotool windowactivate "$main"
else
  xdotool windowunmap "$main"
  sleep 0.5
  xdotool windowmap "$main" windowraise "$main" windowfocus "$main"
fi
wait_focus Plumbo >/dev/null
a=$(bucket_cells "$main"); sleep 1.2; b=$(bucket_cells "$main")
[ "$a" = "$b" ] || fail "the piece moved after the window was minimised"
import -window "$main" "$WORK/paused.png"
white=$(convert "$WORK/paused.png" -crop 98x27+45+125 +repage txt:- | grep -c '#FFFFFF' || true)
[ "$white" -gt 50 ] || fail "no \"Paused!\" over the bucket ($white white pixels)"
n=$(wakeups)
[ "$n" -le 8 ] || fail "paused, the game woke $n times in 2 s"
keys F3
sleep 1.2
c=$(bucket_cells "$main")
[ "$c" != "$b" ] || fail "F3 did not go on after the minimised pause"

# Left held, Up tapped meanwhile, Left still held: the piece reaches the wall.
keys F1
wait_focus confirm >/dev/null
keys y
wait_focus Plumbo >/dev/null
xdotool keydown Left
sleep 0.15
xdotool key Up
sleep 1.5
xdotool keyup Left
left=$(bucket_cells "$main" | cut -d, -f1 | sort -n | head -1)
[ "$left" = 0 ] || fail "held Left with Up tapped meanwhile ends at column $left, not at the wall"

quit_game
echo "desktop: ok"
