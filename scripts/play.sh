#!/usr/bin/env bash
# Builds Plumbo in Release and starts it. The game keeps plumbo.cfg beside its
# executable, in build/release/window/.
set -euo pipefail
cd "$(dirname "$0")/.."
# A player hears of the packages only when some are missing, and of the build
# only when it fails: then every word of it.
bash scripts/setup.sh --quiet
build=build/release
game=$build/window/plumbo
# CMake's and the compiler's progress is noise to a player; what they say on
# failure is not.
if ! log=$(cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release 2>&1); then
  printf '%s\n' "$log" >&2
  echo "play: setting up the build in $build failed (see above)." >&2
  exit 1
fi
if ! log=$(cmake --build "$build" --target plumbo 2>&1); then
  printf '%s\n' "$log" >&2
  echo "play: building the game failed (see above)." >&2
  exit 1
fi
if [[ ! -x $game ]]; then
  echo "play: the build ended without a game at $game." >&2
  exit 1
fi
exec "$game"
