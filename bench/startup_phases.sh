#!/usr/bin/env bash
# The start of the game from exec to its first mapped window, split into its
# phases, in figures that do not depend on how busy the machine is: the
# instructions each phase runs (callgrind), and the files opened, X
# connections made and processes started on the way (strace).
#   usage: bench/startup_phases.sh [PLUMBO] [BASELINE_SOURCE]
# PLUMBO defaults to build/release/window/plumbo. BASELINE_SOURCE, a bare SDL2
# program (../shared/bench/baseline.cpp by default, when it is there), is
# measured the same way for the ratio. The first run (strace) leaves a settings
# file beside the copy, so the count is of a start that reads one. Needs valgrind, strace and xdotool; with
# no DISPLAY set, a private Xvfb is started. The game runs from a scratch copy
# with its own one-copy folders, so a game the user plays meanwhile is left
# alone and the settings beside the build stay as they are.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
# The one-copy lock in the home folder is the run's own (see the script), so a
# game the user plays meanwhile neither stops the run's copies nor hears of them.
if [ -z "${PLUMBO_HOME_LOCK_DIR:-}" ] && [ -f "$root/tests/own_home_lock.sh" ]; then
  exec bash "$root/tests/own_home_lock.sh" bash "$0" "$@"
fi
prog=$(readlink -f "${1:-$root/build/release/window/plumbo}")
base_src=${2:-}
if [ -z "$base_src" ]; then  # the shared bench beside the checkout, or beside its worktrees' folder
  for d in "$root/../shared/bench" "$root/../../shared/bench"; do
    [ -f "$d/baseline.cpp" ] && { base_src=$d/baseline.cpp; break; }
  done
fi
for tool in valgrind callgrind_annotate strace xdotool; do
  command -v "$tool" >/dev/null || { echo "startup_phases: $tool is missing" >&2; exit 1; }
done
[ -x "$prog" ] || { echo "startup_phases: no game at $prog" >&2; exit 1; }

work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  exec 5> >(cat > "$work/display")
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  exec 5>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=:$(head -1 "$work/display")
fi
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR" "$work/game"
cp "$prog" "$work/game/plumbo"
if [ -f "$base_src" ]; then
  g++ -O2 "$base_src" -o "$work/baseline" $(sdl2-config --cflags --libs) -lSDL2_ttf
fi

# What the start asks of the system, up to the moment the window is visible.
trace() {  # $1 = executable; prints "opened failed connections forks"
  local pid child=
  BASELINE_SECONDS=30 strace -f -qq -o "$work/strace" -e trace=openat,open,connect,clone,clone3,fork,vfork \
    "$1" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 500); do
    [ -n "$child" ] || child=$(pgrep -P "$pid" -o || true)
    [ -n "$child" ] && xdotool search --onlyvisible --pid "$child" >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.02
  done
  sleep 0.2
  [ -n "$child" ] && kill "$child" 2>/dev/null  # the traced program ends strace too
  wait "$pid" 2>/dev/null || true  # gone (and saved) before the next start, or that would be a second copy
  awk '/open(at)?\(/ && !/= -1/ {o++} /open(at)?\(/ && /= -1/ {f++}
       /connect\(/ && /X11-unix/ {c++} /(clone|clone3|fork|vfork)\(/ && !/CLONE_THREAD/ {e++}
       END {printf "%d %d %d %d\n", o, f, c, e}' "$work/strace"
}
read -r o f c e < <(trace "$work/game/plumbo")
echo "system calls up to the visible window (strace):"
printf '  %-44s %s\n' "files opened (and attempts that failed)" "$o ($f)" "X connections" "$c" \
  "processes forked" "$e"
if [ -x "$work/baseline" ]; then
  read -r o f c e < <(trace "$work/baseline")
  printf '  %-44s %s\n' "bare SDL2 window: files, X connections" "$o ($f), $c"
fi

# The game maps its first window in SDL_ShowWindow (which waits for the map);
# the bare program in SDL_CreateWindow. Callgrind writes the count up to the
# end of that call; the program is then ended.
count() {  # $1 = executable, $2 = the call that maps; leaves $work/cg.<name>
  local name pid
  name=$(basename "$1")
  rm -f "$work"/cg."$name".*
  BASELINE_SECONDS=30 valgrind --tool=callgrind --callgrind-out-file="$work/cg.$name.%p" \
    --dump-after="$2" "$1" >"$work/valgrind.$name.log" 2>&1 &
  pid=$!
  for _ in $(seq 1200); do
    compgen -G "$work/cg.$name.*.1" >/dev/null && break
    kill -0 "$pid" 2>/dev/null || { echo "startup_phases: $name ended before its first window:" >&2
                                    cat "$work/valgrind.$name.log" >&2; exit 1; }
    sleep 0.1
  done
  sleep 0.5  # the dump is written whole
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  callgrind_annotate --inclusive=yes --threshold=100 "$work"/cg."$name".*.1 2>/dev/null |
    awk '/^ *[0-9,]+ +\(/ {n=$1; gsub(",", "", n); $1=""; $2=""; print n "\t" substr($0, 3)}' >"$work/cg.$name"
}

# Inclusive instructions of the first function whose name matches, 0 if none;
# with more patterns, of the first pattern that matches (an inlined function
# counts in its caller).
ir() {
  local f=$1 re n
  shift
  for re in "$@"; do
    n=$(awk -F'\t' -v re="$re" '$2 ~ re && $2 !~ /'"'"'[0-9]/ {print $1; exit}' "$f")
    [ -n "$n" ] && { echo "$n"; return; }
  done
  echo 0
}
total() { awk -F'\t' '$2 ~ /PROGRAM TOTALS/ {print $1; exit}' "$1"; }
mega() { awk -v n="$1" 'BEGIN {printf "%7.2f", n / 1e6}'; }

count "$work/game/plumbo" SDL_ShowWindow
g=$work/cg.plumbo
t=$(total "$g")
main=$(ir "$g" '^[^ ]*:main ')
display=$(ir "$g" 'TSdlBackend::TSdlBackend\(' 'CreateSdlBackend\(' 'CreateDisplayBackend\(')
im=$(ir "$g" ':XOpenIM ')
fclookup=$(ir "$g" ':FindFontFile\(')
ttf=$(( $(ir "$g" ':TTF_OpenFont ') + $(ir "$g" ':TTF_RenderGlyph32_Blended ') + $(ir "$g" ':TTF_GlyphMetrics32 ') ))
background=$(ir "$g" ':MakeBackground\(')
settings=$(ir "$g" 'LoadSettings\(')
pictures=$(( $(ir "$g" ':DrawIcon\(') + $(ir "$g" ':MakeTileSet\(') ))
window=$(( $(ir "$g" ':SDL_CreateWindow ') + $(ir "$g" ':SDL_ShowWindow ') ))
libraries=$(( t - main ))
rest=$(( main - display - fclookup - ttf - background - settings - pictures - window ))

echo "exec -> first window mapped, instructions (millions, callgrind):"
printf '  %-44s %s\n' \
  "libraries (loading, relocation, before main)" "$(mega $libraries)" \
  "display (SDL and X start, scale factor)" "$(mega $display)" \
  "  of it the input method (XOpenIM)" "$(mega $im)" \
  "fonts: fontconfig finding the face" "$(mega $fclookup)" \
  "fonts: opening it, the first glyphs (SDL_ttf)" "$(mega $ttf)" \
  "background picture" "$(mega $background)" \
  "settings file" "$(mega $settings)" \
  "icon and tiles" "$(mega $pictures)" \
  "first window (create, show, wait for the map)" "$(mega $window)" \
  "the rest (controls, layout, first paint)" "$(mega $rest)" \
  "total" "$(mega "$t")"
if [ -x "$work/baseline" ]; then
  count "$work/baseline" SDL_CreateWindow
  b=$(total "$work/cg.baseline")
  printf '  %-44s %s\n' "bare SDL2 window, total" "$(mega "$b")"
  awk -v t="$t" -v b="$b" 'BEGIN {printf "  ratio to the bare window                     %7.2f\n", t / b}'
fi

