#!/usr/bin/env bash
# Makes the wine prefix that the tests of the real executable share, once per
# test run: a fresh one, so nothing of an earlier run (a registry, a stale
# window) takes part. Wine's first start in a prefix takes half a minute.
#   make_prefix.sh DIR
set -euo pipefail
export WINEPREFIX=$1 WINEDEBUG=-all
# No Mono or Gecko: the game needs neither, and they cannot be fetched.
export WINEDLLOVERRIDES="mscoree,mshtml="
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
mkdir -p "$(dirname "$WINEPREFIX")"
WORK=$(mktemp -d)
exec 5> >(cat > "$WORK/display")
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
XVFB=$!
exec 5>&-
cleanup() { wineserver -k 2>/dev/null || true; kill $XVFB 2>/dev/null || true; wait $XVFB 2>/dev/null || true; rm -rf "$WORK"; }
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -1 "$WORK/display")
wineboot -i >/dev/null 2>&1
# "Courier New" is answered by its metric twin where wine has none.
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /d 'Liberation Mono' /f >/dev/null 2>&1
wineserver -w
[ -f "$WINEPREFIX/system.reg" ] || { echo "make_prefix: wineboot made no prefix in $WINEPREFIX" >&2; exit 1; }
echo "make_prefix: $WINEPREFIX"
