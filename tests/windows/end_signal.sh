#!/usr/bin/env bash
# Ctrl+C in the terminal that started the game: wine turns the terminal's
# SIGINT into the console's CTRL_C_EVENT, which must reach the end request's
# event the message loop waits on, and must not end the process by itself.
#   end_signal.sh END_SIGNAL_PROBE.exe
set -euo pipefail
wine64=/usr/lib/wine/wine64
[[ -x $wine64 ]] || wine64=$(command -v wine64 || command -v wine)
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$wine64" "$1" >"$out" 2>&1 &
pid=$!
for _ in $(seq 200); do grep -q ready "$out" && break; sleep 0.05; done
grep -q ready "$out" || { echo "the probe did not start"; cat "$out"; exit 1; }
kill -INT "$pid"
rc=0
wait "$pid" || rc=$?
cat "$out"
[ "$rc" = 0 ] || { echo "the probe ended with $rc"; exit 1; }
grep -q taken "$out"
