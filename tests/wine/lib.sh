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

XVFB=
start_display() {
  exec 5> >(cat > "$WORK/display")
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
  XVFB=$!
  exec 5>&-
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
  export DISPLAY=:$(head -1 "$WORK/display")
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.05; done
  echo "$NAME: Xvfb on $DISPLAY does not answer" >&2
  exit 1
}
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
  kill "$XVFB" 2>/dev/null || true
  wait "$XVFB" 2>/dev/null || true
  rm -rf "$WORK"
  exit $rc
}
trap cleanup EXIT

fail() { echo "$NAME: $*" >&2; exit 1; }

# Starts the game from its folder (GAME, or $1); sets GAME_PID, the wine
# process that runs it.
start_game() {
  (cd "${1:-$GAME}" && exec wine ./plumbo.exe 2>>"$WORK/game.err") &
  GAME_PID=$!
}

# Waits (wine starts slowly) for a visible window with exactly this title; prints its id.
wait_window() {
  local id
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  fail "no window \"$1\""
}

wait_gone() {
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  fail "window \"$1\" stays"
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

expect_exit() {
  local pid=$1 want=$2 rc=0
  for _ in $(seq 300); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" || rc=$?
      [ "$rc" = "$want" ] || fail "process $pid ended with $rc, not $want"
      return 0
    fi
    sleep 0.05
  done
  fail "process $pid does not end"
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

hex() { od -An -tx1 -v "$1" | tr -d ' \n'; }

# The colour of pixels of the screen as "srgb(r,g,b)", one a line: snap takes
# the picture, pixel reads it.
snap() { import -window root "$WORK/root.png"; }
pixel() { convert "$WORK/root.png" -format "%[pixel:p{$1,$2}]\n" info:; }

# The filled cells of the bucket (10 x 25 cells of 16 pixels at 9, 25 in the
# main window), "col,row" per line: a tile's colours have one channel at 0
# and another above it.
bucket_cells() {
  sleep 0.3
  import -window "$1" "$WORK/shot.png"
  convert "$WORK/shot.png" -crop 160x400+9+25 +repage -sample '20x50!' txt:- |
    awk -F'[(),: ]+' 'NR > 1 {
      r = $3; g = $4; b = $5; lo = r; hi = r
      if (g < lo) lo = g; if (b < lo) lo = b; if (g > hi) hi = g; if (b > hi) hi = b
      if (lo == 0 && hi > 0) print int($1 / 2) "," int($2 / 2) }' | sort -u -t, -k2,2n -k1,1n
}

# The leftmost column and the topmost row of the cells read by bucket_cells.
min_col() { awk -F, 'NR == 1 || $1 < m { m = $1 } END { print m }'; }
min_row() { awk -F, 'NR == 1 || $2 < m { m = $2 } END { print m }'; }

# The window position a settings file holds, as "left top".
saved_position() {
  python3 - "$1" <<'PY'
import sys
d = open(sys.argv[1], 'rb').read()
p = d.rindex(b'[position]') + len(b'[position]')
def num():
    global p
    tag = d[p]; size = {2: 1, 3: 2, 4: 4}[tag]
    v = int.from_bytes(d[p + 1:p + 1 + size], 'little', signed=True); p += 1 + size
    return v
top = num(); left = num()
print(left, top)
PY
}

# The names in a settings file's score table, one a line, as UTF-8.
saved_names() {
  python3 - "$1" <<'PY'
import sys
d = open(sys.argv[1], 'rb').read()
p = d.index(b'[scores]') + len(b'[scores]')
while d[p] == 6:
    n = d[p + 1]; print(d[p + 2:p + 2 + n].decode('cp1252')); p += 2 + n
    for _ in range(2):
        p += 1 + {2: 1, 3: 2, 4: 4}[d[p]]
PY
}

# A settings file that chooses Sixtile: the four blocks (default keys, no
# name, Plumbo's default table, a place on the screen) and the options block
# with the game type 1 and Sixtile's own default table.
sixtile_file() {
  python3 - "$1" <<'PY'
import sys
def s(t): return bytes([6, len(t)]) + t
def i(v): return bytes([2, v]) if v < 128 else bytes([3, v & 255, v >> 8])
def table(tag):
    t = s(tag) + i(1) + i(0) + i(0) + i(0) + b'\x01' + s(b'[scores]')
    for p in range(10):
        score = 10000 - 1000 * p
        t += s(b'Quelp') + i(score) + i(score + sum(b'Quelp'))
    return t + b'\x00'
f = b'\x01' + s(b'[players]') + s(b'') + b'\x00\x01' + s(b'[keys]')
for label, code in [(b'[left]', 37), (b'[rotate]', 38), (b'[right]', 39), (b'[fastdown]', 40), (b'[drop]', 32)]:
    f += s(label) + i(code)
f += b'\x00' + table(b'PLU')
f += b'\x01' + s(b'[position]') + i(100) + i(100) + b'\x00'
f += b'\x01' + s(b'[options]') + s(b'[gametype]') + i(1) + b'\x00' + table(b'SIX')
open(sys.argv[1], 'wb').write(f)
PY
}

# A settings file whose table holds ten entries of 1 point each, so any game
# with points ends at the name prompt; the default keys, no name.
low_table_file() {
  python3 - "$1" <<'PY'
import sys
def s(t): return bytes([6, len(t)]) + t
def i(v): return bytes([2, v]) if v < 128 else bytes([3, v & 255, v >> 8])
f = b'\x01' + s(b'[players]') + s(b'') + b'\x00\x01' + s(b'[keys]')
for label, code in [(b'[left]', 37), (b'[rotate]', 38), (b'[right]', 39), (b'[fastdown]', 40), (b'[drop]', 32)]:
    f += s(label) + i(code)
f += b'\x00' + s(b'PLU') + i(1) + i(0) + i(0) + i(0) + b'\x01' + s(b'[scores]')
for _ in range(10):
    f += s(b'Low') + i(1) + i(1 + ord('L') + ord('o') + ord('w'))
f += b'\x00'
open(sys.argv[1], 'wb').write(f)
PY
}
