#!/usr/bin/env bash
# Runs the Windows build's tests under wine: a wine prefix of this run's own
# (made afresh, so nothing of an earlier run or of the user's ~/.wine takes
# part), on a private Xvfb display. The game's face, "Courier New", is
# answered by Liberation Mono (its metric twin) where wine has no Courier New:
# through wine's own font replacement key.
#   bash tests/windows/run_tests.sh BUILD [ctest arguments...]
set -euo pipefail
build=$(cd "$1" && pwd)
shift
wine64=/usr/lib/wine/wine64
[[ -x $wine64 ]] || wine64=$(command -v wine64 || command -v wine)
wineserver=/usr/lib/wine/wineserver
[[ -x $wineserver ]] || wineserver=$(command -v wineserver)

export WINEPREFIX="$build/wine-test" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"

# A display of our own: the first free number from 120 on.
display=120
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done
export DISPLAY=":$display"

# The prefix, and wine's services kept running for the whole run (their
# output away from ours: they outlive each test).
start=$(date +%s)
"$wineserver" -p >/dev/null 2>&1
"$wine64" wineboot -i >/dev/null 2>&1
"$wine64" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /d 'Liberation Mono' /f >/dev/null 2>&1
echo "windows tests: wine prefix made in $(($(date +%s) - start)) s"

cd "$build"
ctest --output-on-failure "$@"
