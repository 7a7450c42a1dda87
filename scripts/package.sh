#!/usr/bin/env bash
# Builds the Debian package build/package/plumbo_<version>_<arch>.deb: a
# Release build for installing system-wide (the game in /usr/games, each
# player's settings in ~/.local/share/plumbo), with Debian's hardening flags.
#   bash scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

build=build/package
# Debian's own compiler and linker flags (hardening: stack protector,
# fortified calls, read-only relocations, immediate binding).
CXXFLAGS=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)
CPPFLAGS=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)
LDFLAGS=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DPLUMBO_SYSTEM_INSTALL=ON -DCMAKE_INSTALL_PREFIX=/usr \
  -DPLUMBO_TESTS=OFF -DPLUMBO_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >/dev/null
cmake --build "$build"
rm -f "$build"/plumbo_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/plumbo_*.deb)
echo "package: $deb"
