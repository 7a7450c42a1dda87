#!/usr/bin/env bash
# The command line answers without a display: the version, the usage, and one
# line on standard error with exit code 2 for an unknown option. No window is
# opened (there is no display to open one on) and no settings file is written.
# Usage: command_line.sh PLUMBO VERSION
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$1" "$work/plumbo"
version=$2
fail() { echo "command_line: $*" >&2; exit 1; }
run() {  # ENV ARGS...: sets rc, out, err
  local env=$1; shift
  rc=0
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work" $env ./plumbo "$@") >"$work/out" 2>"$work/err" || rc=$?
  out=$(cat "$work/out")
  # A sanitizer build's closing report is no part of the game's words.
  err=$(sed '/^-----/,$d' "$work/err")
}
for env in "" "DISPLAY=:5917"; do
  for option in --version -V; do
    run "$env" $option
    [ "$rc" = 0 ] || fail "'$env plumbo $option' ended with $rc: $err"
    [ "$out" = "plumbo $version" ] || fail "'$env plumbo $option' said: $out"
    [ -z "$err" ] || fail "'$env plumbo $option' complained: $err"
  done
  for option in --help -h; do
    run "$env" $option
    [ "$rc" = 0 ] || fail "'$env plumbo $option' ended with $rc: $err"
    [ -z "$err" ] || fail "'$env plumbo $option' complained: $err"
    for part in "Usage: plumbo" --version --help PLUMBO_SCALE "Settings file: $work/plumbo.cfg"; do
      grep -qF -- "$part" "$work/out" || fail "'$env plumbo $option' does not say '$part': $out"
    done
  done
  for option in --bogus -x stray; do
    run "$env" $option
    [ "$rc" = 2 ] || fail "'$env plumbo $option' ended with $rc, not 2"
    [ -z "$out" ] || fail "'$env plumbo $option' wrote to standard output: $out"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "'$env plumbo $option' wrote more than one line: $err"
    case "$err" in *"'$option'"*) ;; *) fail "'$env plumbo $option' does not name it: $err" ;; esac
  done
done
[ ! -e "$work/plumbo.cfg" ] || fail "a settings file was written"
echo "command_line: ok"
