# Debian's own checks of the built package, one per run:
#   bash checks.sh lintian|desktop|metainfo|manual|icons|depends DEB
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
  # Every tag at the level of a warning or an error fails, and none is
  # suppressed; informational and pedantic tags are shown. (Lintian's notice
  # that it runs as root is about lintian itself.)
  lintian --fail-on error,warning --display-info --pedantic "$DEB" 2> >(grep -v 'running with root privileges' >&2) ||
    fail "lintian reports the tags above"
  ;;

desktop)
  entry=$ROOT/usr/share/applications/plumbo.desktop
  [ -f "$entry" ] || fail "no desktop entry"
  # Hints and warnings count as much as errors: the output must be empty.
  out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate says: $out"
  grep -qx 'Categories=Game;BlocksGame;' "$entry" || fail "categories are not Game;BlocksGame;"
  grep -qx 'Exec=/usr/games/plumbo' "$entry" || fail "Exec is not /usr/games/plumbo: $(grep ^Exec "$entry")"
  [ -x "$ROOT/usr/games/plumbo" ] || fail "the Exec line's program is not in the package"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -f "$ROOT/usr/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "no icon named $icon"
  ;;

metainfo)
  files=("$ROOT"/usr/share/metainfo/*.metainfo.xml)
  [ ${#files[@]} -eq 1 ] && [ -f "${files[0]}" ] || fail "not exactly one metainfo file"
  meta=${files[0]}
  appstreamcli validate --no-net "$meta" || fail "appstreamcli validate failed"
  # The metainfo together with the desktop entry and icons beside it.
  appstreamcli validate-tree --no-net "$ROOT" || fail "appstreamcli validate-tree failed"
  id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$meta")
  [ "$(basename "$meta")" = "$id.metainfo.xml" ] || fail "file name does not match the id $id"
  launch=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$meta")
  [ -f "$ROOT/usr/share/applications/$launch" ] || fail "launchable $launch is not in the package"
  grep -q '<caption>Plumbo in the middle of a game</caption>' "$meta" || fail "no screenshot caption"
  grep -q "<release version=\"$VERSION\"" "$meta" || fail "no release entry for $VERSION"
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

*) fail "unknown check" ;;
esac
echo "package $CHECK: ok"
