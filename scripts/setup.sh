#!/usr/bin/env bash
# Installs, with apt-get, whatever Plumbo needs to build, run and test that this
# machine does not have yet. Safe to run again: it installs only what is missing.
#   setup.sh [--quiet]   --quiet: say nothing when nothing is missing
set -euo pipefail
quiet=0
[[ ${1:-} == --quiet ]] && quiet=1

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-dev
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libx11-dev libxext-dev fonts-liberation
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xdotool imagemagick x11-utils python3
  strace util-linux
  dpkg-dev lintian desktop-file-utils appstream man-db fontconfig
  # the package: zlib for its compressed icons, rsvg-convert to check the
  # scalable one
  zlib1g-dev librsvg2-bin
  # the real-window tests: a window manager, keyboard layouts, the pointer's
  # picture, and a fresh clone of the repository for the play command
  openbox x11-xkb-utils libxfixes-dev libxtst-dev git procps
  # Windows: the cross-compiler, wine to run what it builds, NSIS for the
  # installer, zip for the portable archive (scripts/windows.sh), unzip to check it
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 nsis zip unzip
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  [[ $quiet == 1 ]] || echo "setup: every package Plumbo needs is installed."
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup: these packages are missing and I am neither root nor able to use sudo:" >&2
  echo "       ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! "${as_root[@]}" apt-get update -qq; then
  echo "setup: 'apt-get update' failed; check the machine's package sources." >&2
  exit 1
fi
if ! "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "setup: 'apt-get install' failed for: ${missing[*]}" >&2
  exit 1
fi
echo "setup: done."
