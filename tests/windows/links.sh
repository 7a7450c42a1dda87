#!/usr/bin/env bash
# Settings paths that are links, as wine shows them (Unix links, which it
# follows without a word): win32_tests' Win32Links cases read and save
# through them, and the links are still links afterwards.
#   links.sh WIN32_TESTS_EXE
set -euo pipefail
wine64=/usr/lib/wine/wine64
[[ -x $wine64 ]] || wine64=$(command -v wine64 || command -v wine)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/game" "$dir/elsewhere" "$dir/folder" "$dir/folder_link"
ln -s ../elsewhere/real.cfg "$dir/game/plumbo.cfg"
ln -s ../folder "$dir/folder_link/plumbo.cfg"
PLUMBO_LINKS=$(winepath -w "$dir" 2>/dev/null) "$wine64" "$1" --gtest_brief=1 --gtest_filter='Win32Links.*'
[ -L "$dir/game/plumbo.cfg" ] || { echo "the link to a file is no longer a link"; exit 1; }
[ -L "$dir/folder_link/plumbo.cfg" ] || { echo "the link to a folder is no longer a link"; exit 1; }
[ -z "$(ls -A "$dir/folder")" ] || { echo "written through a link to a folder: $(ls -A "$dir/folder")"; exit 1; }
echo "links: ok"
