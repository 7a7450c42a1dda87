# Debian's own checks of the built package, one per run:
#   bash checks.sh lintian|desktop|metainfo|manual|icons|depends|licence|modes DEB
set -euo pipefail
CHECK=$1
DEB=$(readlink -f "$2")
fail() { echo "package $CHECK: $*" >&2; exit 1; }
trap 'fail "line $LINENO: a command failed"' ERR
[ -f "$DEB" ] || fail "no package at $2 (scripts/package.sh builds it)"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
dpkg-deb -x "$DEB" "$WORK/root"
ROOT=$WORK/root
VERSION=$(dpkg-deb -f "$DEB" Version)

case $CHECK in
lintian)
  # Every level, down to the pedantic and experimental tags, and any tag at
  # all fails; none is suppressed. (Lintian's notice that it runs as root is
  # about lintian itself.)
  out=$(lintian --display-info --display-experimental --pedantic --fail-on error,warning,info,pedantic,experimental \
    "$DEB" 2> >(grep -v 'running with root privileges' >&2)) || fail "lintian reports: $out"
  [ -z "$out" ] || fail "lintian reports: $out"
  ;;

desktop)
  # Named after the component id, as software centres look it up.
  meta=$(ls "$ROOT"/usr/share/metainfo/*.metainfo.xml)
  id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$meta")
  entry=$ROOT/usr/share/applications/$id.desktop
  [ -f "$entry" ] || fail "no desktop entry $id.desktop: $(ls "$ROOT/usr/share/applications")"
  [ "$(ls "$ROOT/usr/share/applications" | wc -l)" = 1 ] || fail "more than one desktop entry"
  # Hints and warnings count as much as errors: the output must be empty.
  out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate says: $out"
  grep -qx 'Categories=Game;BlocksGame;' "$entry" || fail "categories are not Game;BlocksGame;"
  # The bare name: /usr/games is on the players' PATH.
  grep -qx 'Exec=plumbo' "$entry" || fail "Exec is not plumbo: $(grep ^Exec "$entry")"
  [ -x "$ROOT/usr/games/plumbo" ] || fail "the Exec line's program is not in the package"
  grep -q '^Keywords=[^;]*;' "$entry" || fail "no Keywords for software centres"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -f "$ROOT/usr/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "no icon named $icon"
  ;;

metainfo)
  files=("$ROOT"/usr/share/metainfo/*.metainfo.xml)
  [ ${#files[@]} -eq 1 ] && [ -f "${files[0]}" ] || fail "not exactly one metainfo file"
  meta=${files[0]}
  # Every level down to the pedantic one, alone and with the desktop entry
  # and icons beside it. Only two notes about the component id may remain:
  # the id is kept as it is (stores and players' systems know the program by
  # it), with its reserved top-level domain and its capital letter.
  for how in "validate --no-net --pedantic $meta" "validate-tree --no-net --pedantic $ROOT"; do
    out=$(appstreamcli $how 2>&1) || fail "appstreamcli $how: $out"
    tags=$(echo "$out" | grep -oE '^ *[EWIP]: [^ ]+ +[a-z0-9-]+' | awk '{ print $3 }' |
      grep -v -x -e cid-maybe-not-rdns -e cid-contains-uppercase-letter || true)
    [ -z "$tags" ] || fail "appstreamcli $how: $out"
    echo "$out" | grep -q '^✔ Validation was successful' || fail "appstreamcli $how: $out"
  done
  id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$meta")
  [ "$(basename "$meta")" = "$id.metainfo.xml" ] || fail "file name does not match the id $id"
  launch=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$meta")
  [ -f "$ROOT/usr/share/applications/$launch" ] || fail "launchable $launch is not in the package"
  [ "$id" = invalid.plumbo.Plumbo ] || fail "the component id changed to $id"
  grep -q '<project_license>MIT</project_license>' "$meta" || fail "no project_license MIT"
  grep -q '<developer_name>The Plumbo developers</developer_name>' "$meta" || fail "no developer name"
  # No home yet, so nothing a software centre would fail to load.
  ! grep -n -E '<screenshot|https?://' "$meta" || fail "a screenshot or URL is named (above)"
  grep -q "<release version=\"$VERSION\"" "$meta" || fail "no release entry for $VERSION"
  # Dated by the commit, as the changelog is.
  date=$(sed -n 's|.*<release version="[^"]*" date="\([^"]*\)".*|\1|p' "$meta")
  cdate=$(zcat "$ROOT/usr/share/doc/plumbo/changelog.gz" | sed -n 's/^ -- .*>  //p' | head -1)
  [ "$(date -u -d "$cdate" +%F)" = "$date" ] || fail "the release date $date is not the changelog's $cdate"
  for key in F1 F2 F3 F4 F5 Space; do grep -q "$key" "$meta" || fail "the keys in the description lack $key"; done
  ;;

manual)
  page=$ROOT/usr/share/man/man6/plumbo.6.gz
  [ -f "$page" ] || fail "no manual page plumbo.6.gz"
  gzip -t "$page" || fail "the manual page is not a valid gzip file"
  # Any complaint of the formatter is a failure.
  MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$WORK/page.txt" 2>"$WORK/page.err" || fail "man -l failed"
  [ ! -s "$WORK/page.err" ] || fail "man -l complains: $(cat "$WORK/page.err")"
  for want in NAME SYNOPSIS KEYS FILES 'ONE COPY' 'EXIT STATUS' '~/.local/share/plumbo/plumbo.cfg' \
              'XDG_DATA_HOME/plumbo/plumbo.cfg' 'plumbo.cfg.unreadable' "plumbo $VERSION"; do
    grep -qF -- "$want" "$WORK/page.txt" || fail "the rendered page lacks \"$want\""
  done
  ;;

icons)
  # Every icon a valid PNG (signature, chunk checksums, image data) of the
  # size its folder names, with an alpha channel; the usual sizes all present.
  for size in 16 32 48 64 128 256; do
    [ -f "$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/plumbo.png" ] || fail "no ${size}x${size} icon"
  done
  # Compressed: raw, the 256-pixel one alone is 256 x (1 + 4 x 256) bytes.
  big=$(stat -c %s "$ROOT/usr/share/icons/hicolor/256x256/apps/plumbo.png")
  [ "$big" -lt 8000 ] || fail "the 256x256 icon takes $big bytes"
  # The scalable one, drawn as the 64-pixel one is: rendered at 64 pixels,
  # the same picture.
  svg=$ROOT/usr/share/icons/hicolor/scalable/apps/plumbo.svg
  [ -f "$svg" ] || fail "no scalable icon"
  python3 -c 'import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot(); assert r.tag == "{http://www.w3.org/2000/svg}svg", r.tag' "$svg" ||
    fail "the scalable icon is not an SVG document"
  rsvg-convert -w 64 -h 64 -o "$WORK/svg64.png" "$svg" || fail "rsvg-convert cannot draw the scalable icon"
  diff=$(compare -metric AE "$WORK/svg64.png" "$ROOT/usr/share/icons/hicolor/64x64/apps/plumbo.png" null: 2>&1) || true
  [ "$diff" = 0 ] || fail "the scalable icon drawn at 64 pixels differs from the 64x64 one in $diff pixels"
  python3 - "$ROOT/usr/share/icons/hicolor" <<'PY'
import pathlib, struct, sys, zlib
root = pathlib.Path(sys.argv[1])
icons = sorted(root.glob("*/apps/*.png"))
for icon in icons:
    data = icon.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{icon}: no PNG signature"
    at, chunks, idat = 8, [], b""
    while at < len(data):
        n, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + n]
        (crc,) = struct.unpack(">I", data[at + 8 + n:at + 12 + n])
        assert zlib.crc32(kind + body) == crc, f"{icon}: bad checksum of {kind}"
        chunks.append(kind)
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
        if kind == b"IDAT":
            idat += body
        at += 12 + n
    assert chunks[0] == b"IHDR" and chunks[-1] == b"IEND", f"{icon}: chunks {chunks}"
    size = icon.parent.parent.name
    assert f"{w}x{h}" == size, f"{icon}: {w}x{h} in the folder {size}"
    assert (depth, colour) == (8, 6), f"{icon}: not 8-bit RGBA"
    assert len(zlib.decompress(idat)) == h * (1 + 4 * w), f"{icon}: image data of the wrong length"
print(f"{len(icons)} icons checked")
PY
  ;;

depends)
  depends=$(dpkg-deb -f "$DEB" Depends)
  echo "Depends: $depends"
  names=$(echo "$depends" | tr ',' '\n' | sed 's/(.*)//; s/[[:space:]]//g' | sort -u)
  # Each library the game links comes from a package the package depends on...
  needed=$(readelf -d "$ROOT/usr/games/plumbo" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  [ -n "$needed" ] || fail "no libraries found in the executable"
  owners=
  for lib in $needed; do
    path=$(ldconfig -p | awk -v l="$lib" '$1 == l && /x86-64|x86_64|64bit/ && !p { p = $NF } END { print p }')
    [ -n "$path" ] || path=$(ldconfig -p | awk -v l="$lib" '$1 == l && !p { p = $NF } END { print p }')
    [ -n "$path" ] || fail "$lib is not installed here"
    owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | sed -n 1p | cut -d: -f1) ||
      owner=$(dpkg -S "$path" | sed -n 1p | cut -d: -f1)
    echo "$names" | grep -qx "$owner" || fail "$lib comes from $owner, which Depends does not name"
    owners="$owners $owner"
  done
  # ... and the font the game opens by name comes from fonts-liberation.
  font=$(fc-match -f '%{file}' 'Courier New:bold')
  fontpkg=$(dpkg -S "$(readlink -f "$font")" | sed -n 1p | cut -d: -f1)
  [ "$fontpkg" = fonts-liberation ] || fail "the font $font comes from $fontpkg, not fonts-liberation"
  echo "$names" | grep -qx fonts-liberation || fail "Depends does not name fonts-liberation"
  # Nothing is named that the game does not use.
  for name in $names; do
    [ "$name" = fonts-liberation ] && continue
    case " $owners " in *" $name "*) ;; *) fail "Depends names $name, which no linked library comes from" ;; esac
  done
  ;;

licence)
  # The copyright file in Debian's machine-readable format, with the licence
  # of the tree's LICENSE in full.
  copyright=$ROOT/usr/share/doc/plumbo/copyright
  license=$(dirname "$0")/../../LICENSE
  [ -f "$license" ] || fail "no LICENSE in the tree"
  head -1 "$license" | grep -qx 'MIT License' || fail "LICENSE is not the MIT licence"
  grep -qx 'Copyright (c) 2026 The Plumbo developers' "$license" || fail "LICENSE names no copyright holder"
  head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
  grep -qx 'Files: \*' "$copyright" || fail "no Files: * paragraph"
  grep -qx 'License: Expat' "$copyright" || fail "no Expat licence"
  grep -qx 'Copyright: 2026 The Plumbo developers.*' "$copyright" || fail "no copyright line"
  # The stand-alone License paragraph's text, unfolded, is LICENSE's from "Permission" on.
  awk '/^License: Expat$/ { n++ } n == 2 && /^ / { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }' "$copyright" |
    tr -s ' \n' ' ' >"$WORK/deb.txt"
  sed -n '/^Permission/,$p' "$license" | tr -s ' \n' ' ' >"$WORK/tree.txt"
  [ -s "$WORK/tree.txt" ] && cmp -s "$WORK/deb.txt" "$WORK/tree.txt" || fail "the licence text differs from LICENSE"
  ;;

modes)
  # Folders 0755, files 0644, the program 0755, all root's: what a player
  # can read whatever umask the package was built under.
  dpkg-deb -c "$DEB" | awk '{ print $1, $2, $NF }' >"$WORK/list"
  bad=$(awk '
    $2 != "root/root" { print; next }
    /^d/ { if ($1 != "drwxr-xr-x") print; next }
    $3 == "./usr/games/plumbo" { if ($1 != "-rwxr-xr-x") print; next }
    { if ($1 != "-rw-r--r--") print }' "$WORK/list")
  [ -z "$bad" ] || fail "these have other modes or owners: $bad"
  [ "$(grep -c '^d' "$WORK/list")" -ge 10 ] || fail "the listing has too few folders: $(cat "$WORK/list")"
  ;;

*) fail "unknown check" ;;
esac
echo "package $CHECK: ok"
