#!/usr/bin/env bash
# The sound of the real game, by SDL's audio drivers. One case a run:
#   off       both switches off (the first start): no audio is opened at all:
#             no sound library loaded, no sound device or server open, no
#             audio thread, and SDL_AUDIODRIVER unset.
#   disk      Sound FX switched on in the key dialog, SDL's disk driver as the
#             device: a drop's sound reaches the file; after a restart with
#             the saved switch, again.
#   nodevice  both switches on with a driver that cannot open: the game
#             starts, plays and quits as always, says so once on standard
#             error, and keeps the switches.
#   ends      with the sound playing (disk driver), SIGTERM ends the game with
#             0 and the display going away with 1, each saving the switches.
source "$(dirname "$0")/lib.sh" "$1" "sound.$2"
CASE=$2
unset SDL_AUDIODRIVER SDL_DISKAUDIOFILE

# What of audio the game touched, from its trace (strace) and its threads: a
# sound device, a sound server's socket or configuration, an audio thread.
# (Debian's SDL links the ALSA and PulseAudio libraries itself, so they are
# mapped in every SDL program from its start, as before sound was added: what
# counts is whether they are used.) Empty when nothing.
audio_traces() {
  local pid=$1
  grep -E '/dev/snd|/dev/dsp|alsa\.conf|asoundrc|pulse/(native|client\.conf|cookie)|pipewire-0' "$WORK/trace" || true
  cat /proc/"$pid"/task/*/comm 2>/dev/null | grep -i 'audio' || true
}
# Turns the switches on in the key dialog: $1 Muzax, $2 Sound FX (1: tick).
switch_sound() {
  local win cfg
  win=$(wait_focus Plumbo)
  keys F2
  cfg=$(wait_focus config)
  [ "$1" = 1 ] && click_at "$cfg" 134 348
  [ "$2" = 1 ] && click_at "$cfg" 134 380
  keys Return
  wait_gone config
  wait_focus Plumbo >/dev/null
}

# True when the bytes of a file from an offset on hold a sample that is not 0.
sounds_after() {
  python3 - "$1" "$2" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()[int(sys.argv[2]):]
sys.exit(0 if any(data) else 1)
PY
}

# Waits until a file has grown past a size.
wait_growth() {
  for _ in $(seq 100); do
    [ "$(stat -c %s "$1" 2>/dev/null || echo 0)" -gt "$2" ] && return 0
    sleep 0.05
  done
  fail "$1 does not grow past $2 bytes"
}

case "$CASE" in
  off)
    # (LeakSanitizer cannot run under a tracer.)
    LAUNCH="env ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e trace=openat,open,connect -o $WORK/trace"
    start_game
    wait_focus Plumbo >/dev/null
    keys F1 Left Up space Down
    sleep 0.3
    game=$(pgrep -P "$GAME_PID" -x plumbo) || fail "no game under strace"
    traces=$(audio_traces "$game")
    [ -z "$traces" ] || fail "audio opened with both switches off: $traces"
    keys F3 F3
    quit_game
    traces=$(audio_traces "$game")
    [ -z "$traces" ] || fail "audio opened with both switches off: $traces"
    # The trace is the game's (the check sees what it looks for): its font, its save.
    grep -q 'LiberationMono' "$WORK/trace" || fail "the trace does not show the game's font"
    grep -q 'plumbo.cfg.saving' "$WORK/trace" || fail "the trace does not show the game's save"
    ;;
  disk)
    export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$GAME/audio.raw
    start_game
    switch_sound 0 1
    wait_growth "$GAME/audio.raw" 0
    sounds_after "$GAME/audio.raw" 0 && fail "sound before any play"
    keys F1
    sleep 0.2
    at=$(stat -c %s "$GAME/audio.raw")
    sounds_after "$GAME/audio.raw" 0 && fail "sound before the first key"
    keys space
    wait_growth "$GAME/audio.raw" $((at + 48000 * 4 / 2))
    sounds_after "$GAME/audio.raw" "$at" || fail "the drop's sound is not in the file"
    quit_game
    # The switch is kept: started again, the game opens the device by itself.
    rm -f "$GAME/audio.raw"
    start_game
    wait_focus Plumbo >/dev/null
    wait_growth "$GAME/audio.raw" 0
    keys F1 space
    wait_growth "$GAME/audio.raw" $((48000 * 4))
    sounds_after "$GAME/audio.raw" 0 || fail "no sound after the restart"
    quit_game
    ;;
  nodevice)
    export SDL_AUDIODRIVER=nosuchdriver
    start_game
    switch_sound 1 1
    keys F1 Left Up space
    sleep 0.3
    keys F2
    wait_focus config >/dev/null
    keys Escape
    wait_gone config
    keys F3 F3 space
    kill -0 "$GAME_PID" || fail "the game ended"
    quit_game
    said=$(grep -c 'sound' "$WORK/game.err" || true)
    [ "$said" = 1 ] || fail "said $said times about sound: $(cat "$WORK/game.err")"
    grep -qx 'plumbo: no sound device (.*); playing on without sound' "$WORK/game.err" ||
      fail "not the note: $(cat "$WORK/game.err")"
    # Started again with the switches as they were: said once more, still plays.
    : > "$WORK/game.err"
    start_game
    wait_focus Plumbo >/dev/null
    sleep 0.3
    keys F1 space
    quit_game
    [ "$(grep -c 'sound' "$WORK/game.err")" = 1 ] || fail "the switches were not kept: $(cat "$WORK/game.err")"
    ;;
  ends)
    export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$GAME/audio.raw
    start_game
    switch_sound 1 1
    keys F1 Left space
    wait_growth "$GAME/audio.raw" $((48000 * 4 / 2))
    kill -TERM "$GAME_PID"
    expect_exit "$GAME_PID" 0
    hex "$GAME/plumbo.cfg" | grep -q "095b736f756e6466785d0201" || fail "Sound FX not saved at SIGTERM"
    start_game
    wait_focus Plumbo >/dev/null
    keys F1 space
    sleep 0.3
    kill -KILL "$XVFB"
    wait "$XVFB" 2>/dev/null || true
    expect_exit "$GAME_PID" 1
    grep -q "plumbo: the display $DISPLAY went away" "$WORK/game.err" || fail "no word of the lost display"
    hex "$GAME/plumbo.cfg" | grep -q "075b6d757a61785d0201" || fail "Muzax not saved at the lost display"
    ;;
  *) fail "unknown case $CASE" ;;
esac
echo "sound.$CASE: ok"
