# The install for one player: `cmake --install` of a build (into a scratch
# DESTDIR, so nothing of the machine's own is touched), the game started from
# where its menu entry points, its settings beside it; then the uninstall
# target removes everything but the settings file the game wrote itself.
#   bash local_install.sh BUILD_DIR
set -euo pipefail
[ -x "$1/window/plumbo" ] || { echo "local_install: skipped: no game built in $1" >&2; exit 77; }
BUILD=$(readlink -f "$1")
source "$(dirname "$0")/../xwindow/lib.sh" "$BUILD/window/plumbo" local_install

PREFIX=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$BUILD/CMakeCache.txt")
export DESTDIR=$WORK/dest
ROOT=$DESTDIR$PREFIX
cmake --install "$BUILD" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log" >&2; fail "cmake --install failed"; }

entry=$ROOT/share/applications/invalid.plumbo.Plumbo.desktop
[ -f "$entry" ] || fail "no menu entry at $entry"
out=$(desktop-file-validate "$entry" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
EXEC=$(desktop_exec "$entry")
[ "$EXEC" = "$PREFIX/share/plumbo/plumbo" ] || fail "the menu entry starts \"$EXEC\""
[ -x "$DESTDIR$EXEC" ] || fail "the menu entry's program is not installed"
for size in 16 24 32 48 64 128 256; do
  [ -f "$ROOT/share/icons/hicolor/${size}x${size}/apps/plumbo.png" ] || fail "no ${size}x${size} icon"
done
[ -f "$ROOT/share/icons/hicolor/scalable/apps/plumbo.svg" ] || fail "no scalable icon"
for f in share/man/man6/plumbo.6.gz share/doc/plumbo/copyright share/doc/plumbo/changelog.gz; do
  [ -f "$ROOT/$f" ] || fail "no $f"
done
ls "$ROOT"/share/metainfo/*.metainfo.xml >/dev/null || fail "no metainfo"

# The installed game keeps its settings beside itself.
GAME=$(dirname "$DESTDIR$EXEC")
start_game
wait_focus Plumbo >/dev/null
quit_game
[ -s "$GAME/plumbo.cfg" ] || fail "no plumbo.cfg beside the installed game"

# Uninstalling, as the README says, leaves only what the game wrote.
cmake --build "$BUILD" --target uninstall >"$WORK/uninstall.log" 2>&1 ||
  { cat "$WORK/uninstall.log" >&2; fail "the uninstall target failed"; }
left=$(cd "$DESTDIR" && find . -type f | sort)
[ "$left" = "./${PREFIX#/}/share/plumbo/plumbo.cfg" ] || fail "after uninstalling: $left"
empty=$(cd "$DESTDIR" && find . -type d -name plumbo -empty)
[ -z "$empty" ] || fail "after uninstalling, empty folders of the game's own stay: $empty"
# Another place given at install time: the menu entry follows it.
OTHER=$WORK/other
DESTDIR= cmake --install "$BUILD" --prefix "$OTHER" >"$WORK/install-other.log" 2>&1 ||
  { cat "$WORK/install-other.log" >&2; fail "cmake --install --prefix failed"; }
EXEC=$(desktop_exec "$OTHER/share/applications/invalid.plumbo.Plumbo.desktop")
[ "$EXEC" = "$OTHER/share/plumbo/plumbo" ] || fail "installed with --prefix, the menu entry starts \"$EXEC\""
[ -x "$EXEC" ] || fail "the menu entry's program is not installed under --prefix"
rm -rf "$OTHER"
echo "local_install: ok"
