#!/usr/bin/env bash
# The README's first command, as a new player runs it in a fresh clone.
#   play_command.sh build CLONE   clones this repository into CLONE and runs
#       scripts/play.sh there without a display: it builds the game and, unable
#       to start it, fails with a message
#   play_command.sh run CLONE PLUMBO   runs scripts/play.sh in CLONE under Xvfb:
#       the window "Plumbo" opens, and F5 and Y end it with exit code 0
set -euo pipefail
mode=$1 clone=$2
case $mode in
  build)
    src=$(git -C "$(dirname "$0")" rev-parse --show-toplevel 2>/dev/null) || {
      echo "play_command: skipped: the sources are not a git checkout, so there is nothing to clone" >&2
      exit 77
    }
    rm -rf "$clone"
    git clone --quiet --no-checkout "$src" "$clone"
    git -C "$clone" checkout --quiet --detach "$(git -C "$src" rev-parse HEAD)"
    # A one-copy folder of its own: a game the user runs meanwhile is not this test's.
    run=$(mktemp -d)
    trap 'rm -rf "$run"' EXIT
    rc=0
    (cd "$clone" && env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$run" bash scripts/play.sh) >"$clone.log" 2>&1 || rc=$?
    cat "$clone.log"
    [ -x "$clone/build/release/window/plumbo" ] || { echo "play_command: no game was built" >&2; exit 1; }
    [ $rc -ne 0 ] || { echo "play_command: play.sh ended with 0 without a display to start the game on" >&2; exit 1; }
    grep -q "Cannot open the display" "$clone.log" || { echo "play_command: play.sh failed without saying why" >&2; exit 1; }
    # Nothing but what went wrong: no package list, no configure or build steps.
    [ "$(grep -vc "^plumbo: " "$clone.log")" = 0 ] ||
      { echo "play_command: play.sh said more than what went wrong:" >&2; grep -v "^plumbo: " "$clone.log" >&2; exit 1; }
    echo "play_command build: ok"
    ;;
  run)
    source "$(dirname "$0")/lib.sh" "$3" play_command
    (cd "$clone" && exec bash scripts/play.sh) >"$WORK/play.log" 2>&1 &
    GAME_PID=$!  # the script becomes the game
    for _ in $(seq 600); do
      xdotool search --onlyvisible --name '^Plumbo$' >/dev/null 2>&1 && break
      kill -0 "$GAME_PID" 2>/dev/null || { cat "$WORK/play.log" >&2; fail "play.sh ended without a game window"; }
      sleep 0.1
    done
    xdotool windowfocus "$(wait_window Plumbo)" 2>/dev/null || true
    quit_game
    [ -f "$clone/build/release/window/plumbo.cfg" ] || fail "no settings file beside the game"
    echo "play_command run: ok"
    ;;
  *) echo "usage: play_command.sh build CLONE | run CLONE PLUMBO" >&2; exit 2 ;;
esac
