# The versions that cmake/Version.cmake derives along a history: commits before
# the release tag v1.1.0, the tagged commit, commits after it, and a checkout
# of an older commit. Each later commit is a higher Debian version than every
# earlier one (dpkg --compare-versions), the tagged one is 1.1.0, all are above
# the old fixed 1.0.1.903, and the file version counts the commits.
#   bash versions.sh SOURCE_DIR
set -euo pipefail
SRC=$(readlink -f "$1")
fail() { echo "package versions: $*" >&2; exit 1; }
WORK=$(mktemp -d /tmp/plumbo-versions.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
repo=$WORK/repo
mkdir -p "$repo/cmake"
cp "$SRC/cmake/Version.cmake" "$repo/cmake/"
cat >"$repo/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
include(cmake/Version.cmake)
project(probe VERSION ${PLUMBO_FILE_VERSION} LANGUAGES NONE)
file(WRITE ${CMAKE_BINARY_DIR}/versions "${PLUMBO_PACKAGE_VERSION} ${PROJECT_VERSION} ${PROJECT_VERSION_TWEAK} ${PLUMBO_RELEASE_DATE}\n")
CMAKE
g() { git -C "$repo" -c user.name=test -c user.email=test@plumbo.invalid "$@"; }
g init -q
commit() { GIT_COMMITTER_DATE="$1 +0000" GIT_AUTHOR_DATE="$1 +0000" g commit -q --allow-empty -m "$2"; }
# Configures the scratch project (a fresh build folder each time) and prints
# "package-version file-version tweak date".
probe() {
  rm -rf "$WORK/build"
  cmake -S "$repo" -B "$WORK/build" >"$WORK/log" 2>&1 || { cat "$WORK/log" >&2; fail "configure failed"; }
  cat "$WORK/build/versions"
}
g add -A
commit "2026-12-01T10:00:00" first
versions=()
check() {  # expected-package-pattern expected-count expected-date
  read -r pkg file tweak date < <(probe)
  echo "package versions: $(g log -1 --format=%h) -> $pkg ($file, $date)"
  [[ $pkg =~ ^$1$ ]] || fail "$pkg is not of the form $1"
  [ "$file" = "1.1.0.$2" ] && [ "$tweak" = "$2" ] || fail "the file version is $file (tweak $tweak), not 1.1.0.$2"
  [ "$date" = "$3" ] || fail "the release date is $date, not $3"
  dpkg --compare-versions "$pkg" gt 1.0.1.903 || fail "$pkg is not above 1.0.1.903"
  for earlier in "${versions[@]}"; do
    dpkg --compare-versions "$pkg" gt "$earlier" || fail "$pkg is not above the earlier $earlier"
  done
  versions+=("$pkg")
}
hash() { g rev-parse --short=7 HEAD; }
check "1\.1\.0~git1\.$(hash)" 1 2026-12-01
commit "2026-12-02T23:59:59" second
check "1\.1\.0~git2\.$(hash)" 2 2026-12-02
commit "2026-12-03T08:00:00" release
g tag v1.1.0
check "1\.1\.0" 3 2026-12-03
commit "2026-12-04T08:00:00" after
check "1\.1\.0\+git4\.$(hash)" 4 2026-12-04
commit "2026-12-05T08:00:00" "after again"
check "1\.1\.0\+git5\.$(hash)" 5 2026-12-05
# An older commit checked out is its own version again, not the newest.
g checkout -q HEAD~3
read -r pkg _ < <(probe)
[ "$pkg" = "1.1.0~git2.$(hash)" ] || fail "the older commit is $pkg"
# A checkout re-configures by itself: the build files name HEAD among their inputs.
grep -q "$(g rev-parse --absolute-git-dir)/HEAD" "$WORK/build/CMakeFiles/Makefile.cmake" ||
  fail "HEAD is not among the files that re-run the configure step"
echo "package versions: ok"
