# Helpers for driving the real plumbo.exe under wine in a private X display:
#   source lib.sh PLUMBO_EXE WINPROBE_EXE NAME
# The wine prefix is made once per test run (make_prefix.sh) and named by
# PLUMBO_WINEPREFIX; the tests that share it run one at a time, each with a
# wineserver of its own that ends with the test.
set -euo pipefail
EXE=$(readlink -f "$1")
PROBE=$(readlink -f "$2")
NAME=$3${PLUMBO_WM:+.$PLUMBO_WM}
OUT=${OUT:-$PWD}
export WINEPREFIX=${PLUMBO_WINEPREFIX:?the wine prefix (make_prefix.sh)}
export WINEDEBUG=-all
[ -f "$WINEPREFIX/system.reg" ] || { echo "$NAME: no wine prefix in $WINEPREFIX" >&2; exit 1; }
WORK=$(mktemp -d)
GAME=$WORK/game
mkdir "$GAME"
cp "$EXE" "$GAME/plumbo.exe"

# Wine starts slowly.
WINDOW_WAIT=600
EXIT_WAIT=300
source "$(dirname "${BASH_SOURCE[0]}")/../shared/x_display.sh"
start_display
# A desktop of one colour that no window of the game has, to tell the window's
# shape from what lies around it.
DESKTOP='srgb(64,96,128)'
convert -size 64x64 xc:'#406080' "$WORK/desktop.png"
display -window root "$WORK/desktop.png" 2>/dev/null || true

# Without a window manager wine manages the windows itself (else it waits for
# one at each hidden window); under openbox the manager does.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$([ -n "${PLUMBO_WM:-}" ] && echo Y || echo N)" /f \
  >/dev/null 2>&1 || { echo "$NAME: wine does not start" >&2; exit 1; }

WM_PID=
if [ "${PLUMBO_WM:-}" = openbox ]; then
  XDG_CONFIG_HOME=$WORK/config XDG_CACHE_HOME=$WORK/cache openbox --sm-disable >"$WORK/wm.log" 2>&1 &
  WM_PID=$!
  for _ in $(seq 200); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done
fi

cleanup() {
  local rc=$?
  if [ $rc -ne 0 ]; then
    import -window root "$OUT/$NAME-failed.png" 2>/dev/null || true
    echo "$NAME: failed; screenshot in $OUT/$NAME-failed.png" >&2
    [ -s "$WORK/game.err" ] && { echo "$NAME: the game's standard error:" >&2; cat "$WORK/game.err" >&2; }
  fi
  # Every wine process of this test, the games included, and the wineserver.
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  [ -z "$WM_PID" ] || { kill "$WM_PID" 2>/dev/null; wait "$WM_PID" 2>/dev/null; } || true
  stop_displays
  rm -rf "$WORK"
  exit $rc
}
trap cleanup EXIT

# Starts the game from its folder (GAME, or $1); sets GAME_PID, the wine
# process that runs it.
start_game() {
  (cd "${1:-$GAME}" && exec wine ./plumbo.exe 2>>"$WORK/game.err") &
  GAME_PID=$!
}

# Waits until wine has made the window with this title the foreground one.
wait_foreground() {
  local got=""
  for _ in $(seq 100); do
    got=$(wine "$PROBE" foreground 2>/dev/null | tr -d '\r')
    [ "$got" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the foreground window is \"$got\", not \"$1\""
}

# Keys go where the pointer is when no window manager gives the focus, so the
# pointer is put on the window first.
keys_to() {
  local win=$1
  shift
  xdotool mousemove --window "$win" 200 300
  for k in "$@"; do xdotool key "$k"; sleep 0.1; done
}

# F5, "Really quit?" answered Y, and the game ends with exit code 0.
quit_game() {
  local win=$1
  keys_to "$win" F5
  local confirm
  confirm=$(wait_window confirm)
  keys_to "$confirm" y
  expect_exit "$GAME_PID" 0
}

# The colour of pixels of the screen as "srgb(r,g,b)", one a line: snap takes
# the picture, pixel reads it.
snap() { import -window root "$WORK/root.png"; }
pixel() { convert "$WORK/root.png" -format "%[pixel:p{$1,$2}]\n" info:; }

# The leftmost column and the topmost row of the cells read by bucket_cells.
min_col() { awk -F, 'NR == 1 || $1 < m { m = $1 } END { print m }'; }
min_row() { awk -F, 'NR == 1 || $2 < m { m = $2 } END { print m }'; }
