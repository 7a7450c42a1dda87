# Helpers for driving the real program in a real X window: a private Xvfb, a
# private one-copy directory, and a scratch directory per test.
#   source lib.sh PLUMBO NAME
# From the environment:
#   PLUMBO_WM=openbox    runs the test under that window manager (default: none)
#   PLUMBO_USER=nobody   runs the game as an unprivileged user (needs root;
#                        without it the test is skipped with exit code 77)
#   XPROBE               the xprobe helper (stacking order, pointer, closing)
set -euo pipefail
PLUMBO=$(readlink -f "$1")
NAME=$2${PLUMBO_WM:+.$PLUMBO_WM}${PLUMBO_USER:+.$PLUMBO_USER}
OUT=${OUT:-$PWD}
XPROBE=${XPROBE:-xprobe}
if [ -n "${PLUMBO_USER:-}" ] && [ "$(id -u)" != 0 ]; then
  echo "$NAME: skipped: running the game as $PLUMBO_USER needs root" >&2
  exit 77
fi
WORK=$(mktemp -d)
# A game run as another user reads what it needs from here, not from the
# checkout, which may lie where no other user can enter (a 0700 home): the
# sanitizers' leak suppressions go with it.
if [[ "${LSAN_OPTIONS:-}" == *suppressions=* ]]; then
  supp=${LSAN_OPTIONS#*suppressions=}
  supp=${supp%%:*}
  cp "$supp" "$WORK/lsan.supp"
  chmod 644 "$WORK/lsan.supp"
  export LSAN_OPTIONS=${LSAN_OPTIONS/"suppressions=$supp"/"suppressions=$WORK/lsan.supp"}
fi
export XDG_RUNTIME_DIR=$WORK/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir "$WORK/game"
cp "$PLUMBO" "$WORK/game/plumbo"
GAME=$WORK/game
if [ -n "${PLUMBO_USER:-}" ]; then
  # The game's folder and its one-copy folder belong to that user.
  chmod 755 "$WORK"
  chown "$PLUMBO_USER:" "$GAME" "$GAME/plumbo" "$XDG_RUNTIME_DIR"
fi

source "$(dirname "${BASH_SOURCE[0]}")/../shared/x_display.sh"
start_display

# Starts openbox on the display and waits until it manages the screen.
WM_PID=
start_openbox() {
  XDG_CONFIG_HOME=$WORK/config XDG_CACHE_HOME=$WORK/cache openbox --sm-disable >"$WORK/wm.log" 2>&1 &
  WM_PID=$!
  for _ in $(seq 200); do [ -n "$("$XPROBE" wm)" ] && return 0; sleep 0.05; done
  echo "$NAME: openbox does not start:" >&2
  cat "$WORK/wm.log" >&2
  exit 1
}
case "${PLUMBO_WM:-}" in
  "") ;;
  openbox) start_openbox ;;
  *) echo "$NAME: unknown window manager $PLUMBO_WM" >&2; exit 1 ;;
esac

cleanup() {
  local rc=$?
  if [ $rc -ne 0 ]; then
    import -window root "$OUT/$NAME-failed.png" 2>/dev/null || true
    echo "$NAME: failed; screenshot in $OUT/$NAME-failed.png" >&2
    [ -s "$WORK/game.err" ] && { echo "$NAME: the game's standard error:" >&2; cat "$WORK/game.err" >&2; }
  fi
  pkill -P $$ plumbo 2>/dev/null || true
  [ -z "$WM_PID" ] || { kill "$WM_PID" 2>/dev/null; wait "$WM_PID" 2>/dev/null; } || true
  stop_displays
  rm -rf "$WORK"
  exit $rc
}
trap cleanup EXIT

# Starts the game; sets GAME_PID. Its standard error goes to $WORK/game.err
# (shown when the test fails). LAUNCH, if set, is a command to start it with.
start_game() {
  if [ -n "${PLUMBO_USER:-}" ]; then
    local uid
    uid=$(id -u "$PLUMBO_USER")
    (cd "$GAME" && exec ${LAUNCH:-} setpriv --reuid="$uid" --regid="$(id -g "$PLUMBO_USER")" --clear-groups \
      ./plumbo 2>>"$WORK/game.err") &
  else
    (cd "$GAME" && exec ${LAUNCH:-} ./plumbo 2>>"$WORK/game.err") &
  fi
  GAME_PID=$!
}

keys() {
  for k in "$@"; do xdotool key "$k"; sleep 0.08; done
}

preview_cells() { cells "$1" 64 64 181 25; }

# A shape as its cells moved to the top-left corner, for comparing places.
normalise() {
  awk -F, '{ x[NR] = $1; y[NR] = $2; if (NR == 1 || $1 < mx) mx = $1; if (NR == 1 || $2 < my) my = $2 }
           END { for (i = 1; i <= NR; i++) print x[i] - mx "," y[i] - my }' | sort
}

# Clicks at a point of a window.
click_at() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.15
}

# Waits for a window with this title to be shown and to hold the keyboard focus
# (the program gives it the focus just after mapping it); prints its id.
wait_focus() {
  local id
  id=$(wait_window "$1")
  for _ in $(seq 200); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  fail "window \"$1\" never got the keyboard focus"
}

# F5, "Really quit?" answered Y, and the game ends with exit code 0.
quit_game() {
  keys F5
  wait_focus confirm >/dev/null
  keys y
  expect_exit "$GAME_PID" 0
}

# The shown top-level windows from the bottom up, by id.
stacking() { "$XPROBE" stack; }

# Waits until these windows are the topmost ones, in this order (the last on top).
wait_on_top() {
  local want got=""
  want=$(printf '%s\n' "$@")
  for _ in $(seq 200); do
    got=$(stacking | tail -n $#)
    [ "$got" = "$want" ] && return 0
    sleep 0.05
  done
  fail "the windows on top, bottom up, are $(echo $got), not $(echo $want)"
}

# Another program's window comes to the front and takes the keyboard, as when
# the player clicks it.
activate() {
  if [ -n "${PLUMBO_WM:-}" ]; then
    xdotool windowactivate "$1"
  else
    xdotool windowraise "$1" windowfocus "$1"
  fi
  wait_on_top "$1"
}

# A second copy, which asks this one to come to the front and ends with 0.
second_start() {
  local first=$GAME_PID
  start_game
  expect_exit "$GAME_PID" 0
  GAME_PID=$first
}

# What a window manager's close button sends (see xprobe).
wm_close() { "$XPROBE" close "$1"; }

# Starts any command as the game (an installed game, a game run as another
# user); sets GAME_PID. The command must end by exec'ing the game, so that
# GAME_PID is the game's own process.
start_command() {
  "$@" &
  GAME_PID=$!
}

# The command of a desktop entry's Exec line, field codes (%f, %U, ...) dropped.
desktop_exec() {
  sed -n 's/^Exec=//p' "$1" | head -1 | sed 's/ %[a-zA-Z]//g'
}

# With the main window focused: a new game, every piece dropped in the middle
# until the game is over and the name prompt holds the focus, empty (as the
# settings files of these tests leave it).
play_to_prompt() {
  keys F1
  for _ in $(seq 40); do
    xdotool search --onlyvisible --name '^Prompt$' >/dev/null 2>&1 && break
    xdotool key space; sleep 0.05; xdotool key Down; sleep 0.1
  done
  wait_focus Prompt >/dev/null
  # A drop key that came just after the prompt opened typed a space into it.
  xdotool key --delay 20 End BackSpace BackSpace BackSpace
}

# A fingerprint of what a window shows.
shot() { import -window "$1" rgb:- 2>/dev/null | md5sum | cut -c1-32; }

# Types text into the window that has the focus and waits until the window
# shows it (its picture changed and then held still), so the game has surely
# read every key before the test goes on.
type_seen() {
  local win=$1 text=$2 before now last=""
  before=$(shot "$win")
  xdotool type --delay 60 "$text"
  for _ in $(seq 100); do
    now=$(shot "$win")
    [ "$now" != "$before" ] && [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.1
  done
  fail "\"$text\" never showed"
}

# Moves the main window and makes sure the game has seen the move: the About
# box, opened after it, comes only once the game has read the events before it.
move_seen() {
  local win=$1
  xdotool windowmove "$win" "$2" "$3"
  xdotool windowfocus "$win" 2>/dev/null || true
  keys F4
  wait_focus about >/dev/null
  keys Return
  wait_gone about
  wait_focus Plumbo >/dev/null
}

# Where the X server has a window: "x y".
window_position() {
  xdotool getwindowgeometry "$1" | awk '/Position:/ { split($2, p, ","); print p[1], p[2] }'
}
