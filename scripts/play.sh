#!/usr/bin/env bash
# Builds Plumbo in Release and starts it. The game keeps plumbo.cfg beside its
# executable, in build/release/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target plumbo
if [[ -x build/release/plumbo ]]; then
  exec build/release/plumbo
fi
