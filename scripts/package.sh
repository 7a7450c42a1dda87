#!/usr/bin/env bash
# Builds the Debian package build/package/plumbo_<version>_<arch>.deb: a
# Release build for installing system-wide (the game in /usr/games, each
# player's settings in ~/.local/share/plumbo), with Debian's build flags.
#   bash scripts/package.sh
# The version comes from git (a later commit is a higher version). One commit
# gives the same bytes wherever and whenever it is built, and the same modes
# whatever the umask. DEB_BUILD_OPTIONS works as in Debian: noopt builds with
# -O0, nostrip keeps the symbols.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

# Folders 0755 and files 0644 in the package, whatever the caller's umask:
# the build makes the files the package copies.
umask 022

build=build/package
# Debian's own compiler and linker flags as they are (hardening: stack
# protector, fortified calls, read-only relocations, immediate binding; the
# optimisation level, -O0 under noopt; the build path mapped away). Release
# adds only -DNDEBUG to them, not its own -O3.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS=$(dpkg-buildflags --get CXXFLAGS)
CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS)
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
strip=ON
case " ${DEB_BUILD_OPTIONS:-} " in *" nostrip "*) strip=OFF ;; esac
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
  -DPLUMBO_SYSTEM_INSTALL=ON -DCMAKE_INSTALL_PREFIX=/usr \
  -DPLUMBO_TESTS=OFF -DPLUMBO_BENCH=OFF -DPLUMBO_PACKAGE_STRIP=$strip \
  -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >/dev/null
# Every time stamp in the package is the commit's (the configure step read it from git).
SOURCE_DATE_EPOCH=$(sed -n 's/^PLUMBO_SOURCE_DATE_EPOCH:INTERNAL=//p' "$build/CMakeCache.txt")
export SOURCE_DATE_EPOCH
cmake --build "$build"
rm -f "$build"/plumbo_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/plumbo_*.deb)
echo "package: $deb"
