# What the real-window tests of both systems share (tests/xwindow/lib.sh and
# tests/wine/lib.sh source it): a private Xvfb, waits for windows and
# processes, the screen read back, and the settings files through
# settings_file.py. Needs WORK (a scratch folder) and NAME (the test's).
# WINDOW_WAIT and EXIT_WAIT: how many steps of 50 ms to wait for a window and
# for a process to end.
SETTINGS_FILE_PY=$(dirname "${BASH_SOURCE[0]}")/settings_file.py
WINDOW_WAIT=${WINDOW_WAIT:-200}
EXIT_WAIT=${EXIT_WAIT:-200}

fail() { echo "$NAME: $*" >&2; exit 1; }

# A display of our own; sets XVFB and DISPLAY. Called again, a fresh one (for a
# test that takes the display away). -noreset: an X server resets when its last
# client leaves, and a program connecting during that reset is turned away.
XVFBS=()
start_display() {
  rm -f "$WORK/display"
  exec 5> >(cat > "$WORK/display")
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
  XVFB=$!
  XVFBS+=("$XVFB")
  exec 5>&-
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
  export DISPLAY=:$(head -1 "$WORK/display")
  local ready=no
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && { ready=yes; break; }; sleep 0.05; done
  [ $ready = yes ] || { echo "$NAME: Xvfb on $DISPLAY does not answer:" >&2; cat "$WORK/xvfb.log" >&2; exit 1; }
}

# Every display started, gone for good before the next test takes one.
stop_displays() {
  for x in "${XVFBS[@]}"; do
    kill "$x" 2>/dev/null || true
    wait "$x" 2>/dev/null || true
  done
}

# Waits for a visible window with exactly this title; prints its id.
wait_window() {
  local id
  for _ in $(seq "$WINDOW_WAIT"); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  fail "no window \"$1\""
}

# Waits until no visible window has this title.
wait_gone() {
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  fail "window \"$1\" stays"
}

# Waits for a child process to end and checks its exit code (not in a
# subshell: only the parent can collect it).
expect_exit() {
  local pid=$1 want=$2 rc=0
  for _ in $(seq "$EXIT_WAIT"); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" || rc=$?
      [ "$rc" = "$want" ] || fail "process $pid ended with $rc, not $want"
      return 0
    fi
    sleep 0.05
  done
  fail "process $pid does not end"
}

# The bytes of a file as hex, for looking for stored values.
hex() { od -An -tx1 -v "$1" | tr -d ' \n'; }

# The filled cells of a grid on the screen: "col,row" per line. Crops the
# window's area (W x H at X, Y) and samples four pixels per 16 x 16 cell, so a
# label's text over a square does not hide it.
cells() {
  local win=$1 w=$2 h=$3 x=$4 y=$5
  sleep 0.3  # let the last key's drawing reach the screen
  import -window "$win" "$WORK/shot.png"
  # A tile's colours all have one channel at 0 and another above it; black is an
  # empty cell, and white or grey is the text of a label over the bucket.
  convert "$WORK/shot.png" -crop "${w}x${h}+${x}+${y}" +repage -sample "$((w / 8))x$((h / 8))!" txt:- |
    awk -F'[(),: ]+' 'NR > 1 {
      r = $3; g = $4; b = $5; lo = r; hi = r
      if (g < lo) lo = g; if (b < lo) lo = b; if (g > hi) hi = g; if (b > hi) hi = b
      if (lo == 0 && hi > 0) print int($1 / 2) "," int($2 / 2) }' | sort -u -t, -k2,2n -k1,1n
}
# The bucket: 10 x 25 cells of 16 pixels at 9, 25 in the main window.
bucket_cells() { cells "$1" 160 400 9 25; }

# The window position a settings file holds, as "left top" (the last block).
saved_position() { python3 "$SETTINGS_FILE_PY" position "$1"; }
# The names in a settings file's score table, one a line, as UTF-8.
saved_names() { python3 "$SETTINGS_FILE_PY" names "$1"; }
# A settings file whose table holds ten entries of 1 point each, so any game
# with points ends at the name prompt; the default keys, no name.
low_table_file() { python3 "$SETTINGS_FILE_PY" low-table "$1"; }
# The same with a window position.
position_file() { python3 "$SETTINGS_FILE_PY" low-table "$1" "$2" "$3"; }
