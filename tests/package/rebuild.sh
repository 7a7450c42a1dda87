# The package built again, as Debian's reviewers would build it:
#  - from a fresh clone of the same commit, in another folder, later and under
#    umask 077: the same bytes as the package built first (or, where that one
#    holds changes not yet committed, as a second clone's), with the modes a
#    player can read;
#  - after a new commit in that clone: the build's own re-configure takes the
#    new version, and DEB_BUILD_OPTIONS="noopt nostrip" give -O0 and symbols
#    where the first build had Debian's -O2 (never Release's -O3) and none;
#  - that later package is a higher version, and as root (where no plumbo is
#    installed) `apt-get install ./new.deb` upgrades the first one in place.
#   bash rebuild.sh DEB SOURCE_DIR
set -euo pipefail
DEB=$(readlink -f "$1")
SRC=$(readlink -f "$2")
HERE=$(cd "$(dirname "$0")" && pwd)
fail() { echo "package rebuild: $*" >&2; exit 1; }
say() { echo "package rebuild: $*"; }
[ -f "$DEB" ] || fail "no package at $1 (scripts/package.sh builds it)"
WORK=$(mktemp -d /tmp/plumbo-rebuild.XXXXXX)
status() { dpkg-query -W -f='${Status}' plumbo 2>/dev/null || true; }
installed_by_us=
cleanup() {
  rc=$?
  if [ -n "$installed_by_us" ]; then dpkg --purge plumbo >/dev/null 2>&1 || echo "could not remove plumbo" >&2; fi
  rm -rf "$WORK"
  exit $rc
}
trap cleanup EXIT

# Builds the package of the clone $1 with scripts/package.sh; prints its path.
build_in() {
  (cd "$1" && bash scripts/package.sh) >"$WORK/build.log" 2>&1 || { tail -40 "$WORK/build.log" >&2; fail "package.sh in $1 failed"; }
  ls "$1"/build/package/plumbo_*.deb
}
# The optimisation flags of the game's compile commands, the last of each.
last_opt() {
  ninja -C "$1/build/package" -t commands plumbo | grep -E -- ' -c [^ ]+\.cpp' |
    awk '{ o = "none"; for (i = 1; i <= NF; i++) if ($i ~ /^-O/) o = $i; print o }' | sort -u
}

git clone -q "$SRC" "$WORK/a"
head=$(git -C "$SRC" rev-parse HEAD)
[ "$(git -C "$WORK/a" rev-parse HEAD)" = "$head" ] || fail "the clone is not at $head"
say "building a clone of $(git -C "$SRC" rev-parse --short HEAD) in $WORK/a under umask 077"
deb_a=$( umask 077 && build_in "$WORK/a" )
# Kept aside: the next build in that clone replaces its package.
cp "$deb_a" "$WORK/first.deb"
deb_a=$WORK/first.deb
reference=$DEB
if [ -n "$(git -C "$SRC" status --porcelain --untracked-files=no)" ] ||
   [ "$(dpkg-deb -f "$DEB" Version)" != "$(dpkg-deb -f "$deb_a" Version)" ]; then
  # The first package holds changes not yet committed, or is of another
  # commit: compare two clones instead.
  say "$(basename "$DEB") is not of the commit alone: building a second clone in $WORK/b to compare with"
  git clone -q "$SRC" "$WORK/b"
  reference=$(build_in "$WORK/b")
fi
cmp "$reference" "$deb_a" || {
  diffoscope --version >/dev/null 2>&1 && diffoscope "$reference" "$deb_a" | head -40 >&2
  fail "two builds of one commit differ: $reference and $deb_a"
}
say "same bytes: $(basename "$deb_a"), $(stat -c %s "$deb_a") bytes, sha256 $(sha256sum <"$deb_a" | cut -c1-16)"
bash "$HERE/checks.sh" modes "$deb_a" || fail "the package built under umask 077 has other modes"
[ "$(last_opt "$WORK/a")" = -O2 ] || fail "the package build optimises with $(last_opt "$WORK/a"), not Debian's -O2"
! ninja -C "$WORK/a/build/package" -t commands plumbo | grep -q -- ' -O3' || fail "Release's -O3 is in the package build"
old_version=$(dpkg-deb -f "$deb_a" Version)
mkdir "$WORK/old" && dpkg-deb -x "$deb_a" "$WORK/old"
! readelf -S "$WORK/old/usr/games/plumbo" | grep -q '\.symtab' || fail "the packaged program has its symbols"

say "a new commit: the build's own re-configure takes the new version"
git -C "$WORK/a" -c user.name=test -c user.email=test@plumbo.invalid commit -q --allow-empty -m "A later commit"
count=$(git -C "$WORK/a" rev-list --count HEAD)
cmake --build "$WORK/a/build/package" >"$WORK/rebuild.log" 2>&1 || { cat "$WORK/rebuild.log" >&2; fail "the rebuild failed"; }
grep -q "^plumbo (1\.1\.0[~+]git$count\." "$WORK/a/build/package/packaging/changelog" ||
  fail "after the commit the changelog says: $(head -1 "$WORK/a/build/package/packaging/changelog")"
grep -aq "1\.1\.0\.$count" "$WORK/a/build/package/window/plumbo" || fail "the game does not carry the version 1.1.0.$count"

say "the later package, with DEB_BUILD_OPTIONS=\"noopt nostrip\""
deb_new=$(DEB_BUILD_OPTIONS="noopt nostrip" build_in "$WORK/a")
[ "$(last_opt "$WORK/a")" = -O0 ] || fail "noopt builds with $(last_opt "$WORK/a"), not -O0"
mkdir "$WORK/new" && dpkg-deb -x "$deb_new" "$WORK/new"
readelf -S "$WORK/new/usr/games/plumbo" | grep -q '\.symtab' || fail "nostrip lost the symbols"
readelf -S "$WORK/new/usr/games/plumbo" | grep -q '\.debug_info' || fail "nostrip lost the debugging information"
new_version=$(dpkg-deb -f "$deb_new" Version)
say "versions: $old_version, then $new_version"
dpkg --compare-versions "$new_version" gt "$old_version" || fail "$new_version is not higher than $old_version"
dpkg --compare-versions "$old_version" gt 1.0.1.903 || fail "$old_version is not higher than the old fixed 1.0.1.903"

if [ "$(id -u)" -ne 0 ]; then
  say "not root: no install and upgrade"
  exit 0
fi
case $(status) in
"" | *not-installed) ;;
*) say "plumbo is installed on this machine: no install and upgrade, which would remove it"; exit 0 ;;
esac
installed_by_us=1
dpkg -i "$deb_a" >"$WORK/dpkg.log" 2>&1 || { cat "$WORK/dpkg.log" >&2; fail "dpkg -i of the first package failed"; }
DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb_new" >"$WORK/apt.log" 2>&1 ||
  { cat "$WORK/apt.log" >&2; fail "apt-get install of the later package failed"; }
got=$(dpkg-query -W -f='${Version}' plumbo)
[ "$got" = "$new_version" ] || fail "after apt-get install the installed version is $got: $(cat "$WORK/apt.log")"
cmp -s /usr/games/plumbo "$WORK/new/usr/games/plumbo" || fail "the installed program is not the later one"
say "ok"
