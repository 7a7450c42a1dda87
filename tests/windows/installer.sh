#!/usr/bin/env bash
# The installer under wine, as a player uses it: a silent install (/S) puts the
# game, its README, licence and uninstaller in Program Files, a Start-menu
# entry for every user and an entry in Apps & features; the installed game
# keeps its settings in %APPDATA%\Plumbo; a silent uninstall leaves no program
# file, no menu entry and no Apps & features entry, and the player's settings
# as they were. The zip holds the portable game, the README and the licence.
# Beside the running game neither the installer nor the uninstaller changes
# anything: silently they end with exit code 2, and the installer asks the
# player to close the game. Both games are shipped stripped; Apps & features
# shows the install's size.
#   installer.sh INSTALLED_EXE WINPROBE_EXE SETUP_EXE ZIP PORTABLE_EXE
source "$(dirname "$0")/../wine/lib.sh" "$1" "$2" installer
setup=$(readlink -f "$3")
zip=$(readlink -f "$4")
portable=$(readlink -f "$5")

# The zip: one folder, the portable build itself beside README and licence.
unzip -q "$zip" -d "$WORK/zip"
[ "$(cd "$WORK/zip" && find . -type f | sort | tr '\n' ' ')" = "./Plumbo/LICENSE.txt ./Plumbo/README.md ./Plumbo/plumbo.exe " ] ||
  fail "the zip holds $(cd "$WORK/zip" && find . -type f | tr '\n' ' ')"
cmp -s "$WORK/zip/Plumbo/plumbo.exe" "$portable" || fail "the zip's plumbo.exe is not the portable build"
stripped() {
  local sections
  sections=$(x86_64-w64-mingw32-objdump -h "$1" | grep -c ' \.debug_' || true)
  [ "$sections" = 0 ] || fail "$1 carries $sections .debug_ sections"
  x86_64-w64-mingw32-nm "$1" 2>&1 | grep -q 'no symbols' || fail "$1 carries its symbol table"
}
stripped "$portable"
stripped "$EXE"

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Plumbo'
dir="$WINEPREFIX/drive_c/Program Files/Plumbo"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Plumbo.lnk"
roaming=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')" 2>/dev/null)
[ -d "$roaming" ] || fail "no %APPDATA% folder in the prefix ($roaming)"
[ ! -e "$dir" ] && [ ! -e "$roaming/Plumbo" ] || fail "the prefix holds an install already"

wine "$setup" /S || fail "the silent install ended with $?"
[ "$(cd "$dir" && ls | sort | tr '\n' ' ')" = "LICENSE.txt README.md plumbo.exe uninstall.exe " ] ||
  fail "Program Files\\Plumbo holds $(ls "$dir" | tr '\n' ' ')"
cmp -s "$dir/plumbo.exe" "$EXE" || fail "the installed plumbo.exe is not the installed build"
[ -f "$menu" ] || fail "no Start-menu entry"
wine reg query "$uninstall_key" /v DisplayName 2>/dev/null | grep -q 'Plumbo' || fail "no Apps & features entry"
wine reg query "$uninstall_key" /v QuietUninstallString 2>/dev/null | grep -q 'uninstall.exe" /S' ||
  fail "no silent uninstall command in the Apps & features entry"

size=$(wine reg query "$uninstall_key" /v EstimatedSize 2>/dev/null | tr -d '\r' | awk '/EstimatedSize/ { print $NF }')
kib=$(( $(cat "$dir"/* | wc -c) / 1024 ))
[ -n "$size" ] && [ $((size)) -ge $((kib - 4)) ] && [ $((size)) -le $((kib + 4)) ] ||
  fail "EstimatedSize is '$size', not about $kib KiB"

# The installed game, started and ended by the player: its settings in
# %APPDATA%\Plumbo, nothing beside it. While it runs, the installer and the
# uninstaller leave everything as it is (a README changed by hand shows an
# install that went ahead).
start_game "$dir"
win=$(wait_window Plumbo)
echo "changed by hand" >>"$dir/README.md"
state() { (cd "$dir" && md5sum ./*; ls "$menu"; wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r'); }
before=$(state)
rc=0
wine "$setup" /S || rc=$?
[ "$rc" = 2 ] || fail "the silent install beside the running game ended with $rc, not 2"
[ "$(state)" = "$before" ] || fail "the silent install beside the running game changed the install"
# In place (_?=, as a script waits for it): its exit code is the answer. The
# folder's name goes unquoted, as the last thing on the line.
printf '"C:\\Program Files\\Plumbo\\uninstall.exe" /S _?=C:\\Program Files\\Plumbo\r\nexit /b %%errorlevel%%\r\n' \
  >"$WORK/in_place.bat"
rc=0
wine cmd /c "$(winepath -w "$WORK/in_place.bat" 2>/dev/null)" >/dev/null || rc=$?
[ "$rc" = 2 ] || fail "the silent uninstall beside the running game ended with $rc, not 2"
[ "$(state)" = "$before" ] || fail "the silent uninstall beside the running game changed the install"
rc=0
wine "$dir/uninstall.exe" /S || rc=$?
echo "installer: uninstall.exe /S beside the running game ended with $rc (its copy in the temporary folder decides)"
sleep 3  # (the uninstaller runs on from a copy of itself)
[ "$(state)" = "$before" ] || fail "the silent uninstall beside the running game changed the install"
# Asked, the player chooses Cancel: nothing changes either.
(
  rc=0
  wine "$setup" >/dev/null 2>&1 || rc=$?
  echo "$rc" >"$WORK/asked.rc"
) &
box=$(wait_window 'Plumbo Setup')
sleep 0.5
xdotool mousemove --window "$box" 20 20
xdotool key Escape
for _ in $(seq 100); do [ -s "$WORK/asked.rc" ] && break; sleep 0.1; done
[ "$(cat "$WORK/asked.rc" 2>/dev/null)" = 2 ] || fail "the installer asked and cancelled ended with $(cat "$WORK/asked.rc" 2>/dev/null)"
[ "$(state)" = "$before" ] || fail "the installer asked and cancelled changed the install"
quit_game "$win"
cfg="$roaming/Plumbo/plumbo.cfg"
[ -f "$cfg" ] || fail "no plumbo.cfg in %APPDATA%\\Plumbo (the folder holds: $(ls "$roaming" | tr '\n' ' '))"
[ "$(saved_names "$cfg" | sort -u)" = Quelp ] || fail "not the default table in $cfg"
[ ! -e "$dir/plumbo.cfg" ] || fail "the installed game wrote beside itself"
cp "$cfg" "$WORK/settings"

# The uninstaller runs on from a copy of itself in the temporary folder.
wine "$dir/uninstall.exe" /S || fail "the silent uninstall ended with $?"
for _ in $(seq 300); do [ ! -e "$dir" ] && break; sleep 0.1; done
[ ! -e "$dir" ] || fail "Program Files\\Plumbo stays, with $(ls -A "$dir" | tr '\n' ' ')"
[ ! -e "$menu" ] || fail "the Start-menu entry stays"
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the Apps & features entry stays"
cmp -s "$cfg" "$WORK/settings" || fail "the player's settings did not stay as they were"
rm -rf "$roaming/Plumbo"  # the shared prefix as it was
echo "installer: ok"
