#!/usr/bin/env bash
# Builds the Windows game on Debian: build/windows/plumbo.exe (portable: the
# settings file beside it), the zip build/windows/plumbo-<version>-win64.zip and
# the installer build/windows/plumbo-<version>-setup.exe. Installs what is
# missing first (mingw-w64, wine, NSIS: scripts/setup.sh).
#   bash scripts/windows.sh            # the game, the zip and the installer
#   bash scripts/windows.sh --tests    # also the Windows tests (run by scripts/test.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

tests=OFF
[[ "${1:-}" == "--tests" ]] && tests=ON
build=build/windows
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DPLUMBO_TESTS=$tests >/dev/null
cmake --build "$build"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
echo "windows: $build/plumbo.exe"
echo "windows: $build/plumbo-$version-win64.zip"
echo "windows: $build/plumbo-$version-setup.exe"
