#!/usr/bin/env bash
# A settings file copied between Linux and Windows: what one build writes the
# other reads as the same content, and both write the same bytes for it.
#   settings_across.sh LINUX_SETTINGS_BYTES WINDOWS_SETTINGS_BYTES.exe
set -euo pipefail
linux=$1
windows=$2
if [[ ! -x $linux ]]; then
  echo "the Linux build's $linux is missing: build it first (scripts/test.sh does)"
  exit 77
fi
wine64=/usr/lib/wine/wine64
[[ -x $wine64 ]] || wine64=$(command -v wine64 || command -v wine)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# (Folders named beyond ASCII are win32_tests' part: a command line is in
# the ANSI code page.)
mkdir -p "$work/linux" "$work/windows"
lin="$work/linux/plumbo.cfg"
win="$work/windows/plumbo.cfg"
"$linux" write "$lin"
"$wine64" "$windows" write "Z:${win//\//\\}"
cmp "$lin" "$win"
"$linux" check "$win"
"$wine64" "$windows" check "Z:${lin//\//\\}"
# And back: the Windows build saves over the Linux file, which stays byte for byte.
cp "$lin" "$work/before"
"$wine64" "$windows" write "Z:${lin//\//\\}"
cmp "$work/before" "$lin"
echo "same bytes: $(stat -c %s "$lin") of them"
