# The package as a player meets it: installed with dpkg, started from its menu
# entry's Exec line by an unprivileged user with a fresh home under Xvfb, quit
# with F5 and Y, its settings found in that user's data folder; then removed
# with dpkg, leaving none of its files. Needs root; reports itself skipped
# (77) otherwise.
#   bash install.sh DEB BUILT_PLUMBO
set -euo pipefail
DEB=$(readlink -f "$1")
[ -f "$DEB" ] || { echo "package_install: no package at $1 (scripts/package.sh builds it)" >&2; exit 1; }
if [ "$(id -u)" -ne 0 ]; then
  echo "package_install: skipped: installing a package needs root" >&2
  exit 77
fi
status() { dpkg-query -W -f='${Status}' plumbo 2>/dev/null || true; }
case $(status) in
"" | *not-installed) ;;
*)
  echo "package_install: skipped: plumbo is installed on this machine, and the test would remove it" >&2
  exit 77
  ;;
esac

source "$(dirname "$0")/../xwindow/lib.sh" "$2" package_install

USER_ID=65534
LISTED=$WORK/listed
# The game runs as another user, so lib.sh's clean-up may not reach it by name
# in time; it must be gone before its files are.
cleanup_game() {
  if [ -n "${GAME_PID:-}" ] && kill -0 "$GAME_PID" 2>/dev/null; then
    kill "$GAME_PID" 2>/dev/null
    for _ in $(seq 40); do kill -0 "$GAME_PID" 2>/dev/null || return 0; sleep 0.05; done
    kill -9 "$GAME_PID" 2>/dev/null
  fi
}
remove_package() {
  case $(status) in
  "" | *not-installed) ;;
  *) dpkg --purge plumbo >/dev/null 2>&1 || echo "package_install: could not remove plumbo" >&2 ;;
  esac
  rm -rf "${HOMES:?}"
}
HOMES=$(mktemp -d /tmp/plumbo-homes.XXXXXX)
chmod 755 "$HOMES"
# The package goes, also when a check fails; then lib.sh's own clean-up, which
# reads the exit status (set +e: a failing status would end the trap at once).
trap 'rc=$?; set +e; cleanup_game; remove_package; (exit $rc); cleanup' EXIT

# A fresh home (and runtime folder) owned by the unprivileged user.
new_home() {
  local h=$HOMES/$1
  mkdir -m 700 "$h" "$h-run"
  chown "$USER_ID:$USER_ID" "$h" "$h-run"
  echo "$h"
}

# Starts the installed game as the unprivileged user: the menu entry's command,
# with only the environment a desktop session would give it (plus what is given).
start_as_player() {
  local home=$1
  shift
  start_command setpriv --reuid=$USER_ID --regid=$USER_ID --clear-groups \
    env -i DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$home-run" PATH=/usr/local/bin:/usr/bin:/bin:/usr/games "$@" $EXEC
}

owner_mode() { stat -c '%u %a' "$1"; }

echo "package_install: dpkg -i $(basename "$DEB")"
dpkg -i "$DEB" >"$WORK/dpkg-i.log" 2>&1 || { cat "$WORK/dpkg-i.log" >&2; fail "dpkg -i failed"; }
dpkg-query -L plumbo >"$LISTED"
# The menu entry names the game by its bare name, found on the players' PATH.
EXEC=$(desktop_exec /usr/share/applications/invalid.plumbo.Plumbo.desktop)
[ "$EXEC" = plumbo ] || fail "the menu entry starts \"$EXEC\""
found=$(PATH=/usr/local/bin:/usr/bin:/bin:/usr/games command -v "$EXEC") || fail "$EXEC is not on the PATH"
[ "$found" = /usr/games/plumbo ] || fail "the menu entry's $EXEC is $found"
EXEC=$found
[ "$(stat -c '%U %a' "$EXEC")" = "root 755" ] || fail "$EXEC is $(stat -c '%U %a' "$EXEC")"

echo "package_install: a fresh home: the settings go to ~/.local/share/plumbo/plumbo.cfg"
home=$(new_home ann)
start_as_player "$home" HOME="$home"
wait_focus Plumbo >/dev/null
quit_game
cfg=$home/.local/share/plumbo/plumbo.cfg
[ -s "$cfg" ] || fail "no settings in $cfg; the home holds: $(cd "$home" && find . | tr '\n' ' ')"
[ "$(owner_mode "$cfg")" = "$USER_ID 600" ] || [ "$(owner_mode "$cfg")" = "$USER_ID 644" ] ||
  fail "$cfg is $(owner_mode "$cfg")"
for dir in .local .local/share .local/share/plumbo; do
  [ "$(owner_mode "$home/$dir")" = "$USER_ID 700" ] || fail "~/$dir is $(owner_mode "$home/$dir"), not 700"
done
hex "$cfg" | grep -q "$(printf '[position]' | od -An -tx1 | tr -d ' \n')" || fail "$cfg does not hold the settings"
[ "$(ls /usr/games | grep -c plumbo)" = 1 ] || fail "the game wrote beside itself: $(ls /usr/games)"

echo "package_install: XDG_DATA_HOME set: the settings go there"
home=$(new_home bob)
start_as_player "$home" HOME="$home" XDG_DATA_HOME="$home/data"
wait_focus Plumbo >/dev/null
quit_game
[ -s "$home/data/plumbo/plumbo.cfg" ] || fail "XDG_DATA_HOME/plumbo/plumbo.cfg was not written"
[ ! -e "$home/.local" ] || fail "~/.local was made although XDG_DATA_HOME was set"

# No HOME: the password database's home, which for this user cannot be made;
# the game still runs, and the failed save is shown.
pwhome=$(getent passwd $USER_ID | cut -d: -f6)
if [ -e "$pwhome" ]; then
  echo "package_install: the home $pwhome of user $USER_ID exists; no check of a home that cannot be made"
else
  echo "package_install: no HOME, and the password database's $pwhome cannot be made: the save fails visibly"
  home=$(new_home cy)
  start_as_player "$home"
  wait_focus Plumbo >/dev/null
  keys F5
  wait_focus confirm >/dev/null
  keys y
  wait_focus error >/dev/null
  keys Return
  expect_exit "$GAME_PID" 0
  [ ! -e "$pwhome" ] || fail "$pwhome was made"
fi

echo "package_install: dpkg -r leaves none of the package's files"
# Removing leaves none of the package's files (folders others share stay).
dpkg -r plumbo >"$WORK/dpkg-r.log" 2>&1 || { cat "$WORK/dpkg-r.log" >&2; fail "dpkg -r failed"; }
case $(status) in "" | *not-installed) ;; *) fail "dpkg says after removing: $(status)" ;; esac
left=
while read -r f; do
  if [ -e "$f" ] && [ ! -d "$f" ]; then left="$left $f"; fi
done <"$LISTED"
[ ! -e /usr/share/doc/plumbo ] || left="$left /usr/share/doc/plumbo"
[ -z "$left" ] || fail "left after dpkg -r:$left"
echo "package_install: ok"
