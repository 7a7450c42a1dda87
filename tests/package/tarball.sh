# A source tarball: the tree's files without git's history, unpacked outside
# any repository. It still configures and builds, says that it guessed the
# version, and dates what it writes by SOURCE_DATE_EPOCH.
#   bash tarball.sh SOURCE_DIR
set -euo pipefail
SRC=$(readlink -f "$1")
fail() { echo "package tarball: $*" >&2; exit 1; }
WORK=$(mktemp -d /tmp/plumbo-tarball.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/src"
git -C "$SRC" ls-files -z | (cd "$SRC" && xargs -0 cp -p --parents -t "$WORK/src" 2>/dev/null || true)
[ -f "$WORK/src/CMakeLists.txt" ] && [ ! -e "$WORK/src/.git" ] || fail "the copy of the tree failed"
# 2023-11-14 22:13:20 UTC, a Tuesday.
SOURCE_DATE_EPOCH=1700000000 cmake -S "$WORK/src" -B "$WORK/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DPLUMBO_TESTS=OFF -DPLUMBO_BENCH=OFF >"$WORK/configure.log" 2>&1 || { cat "$WORK/configure.log" >&2; fail "configure failed"; }
grep -q 'No git history here: the version is a guess' "$WORK/configure.log" ||
  fail "configure did not say it guessed: $(cat "$WORK/configure.log")"
cmake --build "$WORK/build" >"$WORK/build.log" 2>&1 || { tail -40 "$WORK/build.log" >&2; fail "the build failed"; }
head -1 "$WORK/build/packaging/changelog" | grep -qx 'plumbo (1.1.0) unstable; urgency=medium' ||
  fail "the changelog begins: $(head -1 "$WORK/build/packaging/changelog")"
grep -qx ' -- The Plumbo developers <dev@plumbo.invalid>  Tue, 14 Nov 2023 22:13:20 +0000' "$WORK/build/packaging/changelog" ||
  fail "the changelog is not dated by SOURCE_DATE_EPOCH: $(tail -1 "$WORK/build/packaging/changelog")"
grep -q 'date="2023-11-14"' "$WORK/build/packaging/invalid.plumbo.Plumbo.metainfo.xml" || fail "the metainfo's date is not 2023-11-14"
grep -aq '1\.1\.0\.0' "$WORK/build/window/plumbo" || fail "the game does not carry the version 1.1.0.0"
echo "package tarball: ok"
