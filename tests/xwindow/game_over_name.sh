#!/usr/bin/env bash
# A game played to its end by dropping every piece in the middle: with a score
# table whose tenth entry is low, the name prompt comes, and the name typed
# stands in the saved table.
source "$(dirname "$0")/lib.sh" "$1" game_over_name
# A settings file whose table holds ten entries of 1 point each.
python3 - "$GAME/plumbo.cfg" <<'PY'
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
start_game
win=$(wait_window Plumbo)
xdotool windowfocus "$win" 2>/dev/null || true
keys F1
for _ in $(seq 40); do
  xdotool search --onlyvisible --name '^Prompt$' >/dev/null 2>&1 && break
  xdotool key space; sleep 0.05; xdotool key Down; sleep 0.1
done
wait_focus Prompt >/dev/null
xdotool type --delay 60 "Robin"
keys Return
wait_gone Prompt
wait_focus Plumbo >/dev/null
quit_game
hex "$GAME/plumbo.cfg" | grep -q "0605526f62696e" || fail "Robin is not in the saved file"
echo "game_over_name: ok"
