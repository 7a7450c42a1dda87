#!/usr/bin/env bash
# Runs a command with a private Xvfb as its display: wine makes no window
# without one.
#   with_display.sh COMMAND [ARG...]
set -euo pipefail
WORK=$(mktemp -d)
exec 5> >(cat > "$WORK/display")
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
XVFB=$!
exec 5>&-
trap 'kill $XVFB 2>/dev/null || true; wait $XVFB 2>/dev/null || true; rm -rf "$WORK"' EXIT
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -1 "$WORK/display")
rc=0
"$@" || rc=$?
exit $rc
