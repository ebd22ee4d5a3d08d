#!/usr/bin/env bash
# Installs the built game into a fresh prefix, as a packager does, and checks the tree: the
# desktop entry and the AppStream metadata pass Debian's validators, the icons and the manual
# page are in place (the manual names every option of --help), and the installed game finds its
# installed assets, answers --version, and says in one line when its assets are gone.
# Usage: check_install.sh BUILD_DIR
set -euo pipefail
build=$1
id=com.bricklands.game
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install check: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs desktop-file-utils and appstream)"
done
desktop-file-validate "$share/applications/$id.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net --pedantic "$share/metainfo/$id.metainfo.xml" || fail "the AppStream metadata is not valid"

for size in 16 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$icon" ] || fail "no icon $icon"
  # The PNG header's width and height (big-endian words at bytes 16 and 20).
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$icon is ${w}x$h"
done
grep -q "^Icon=$id$" "$share/applications/$id.desktop" || fail "the desktop entry names another icon"
[ -f "$share/doc/bricklands/LICENSE" ] || fail "no licence installed"

man=$share/man/man6/bricklands.6
[ -f "$man" ] || fail "no manual page"
groff -wall -man -Tutf8 -z "$man" 2>&1 | (! grep .) || fail "the manual page has roff warnings"
game=$prefix/bin/bricklands
for option in $("$game" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -q -- "$(sed 's/-/\\\\-/g' <<<"$option")" "$man" || fail "the manual page does not describe $option"
done

version=$("$game" --version)
[[ "$version" =~ ^bricklands\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version says \"$version\""

# The installed game reads its installed assets: a headless run reaches the home screen.
data=$(mktemp -d -p "$prefix")
out=$(env -u BRICKLANDS_ASSETS SDL_AUDIODRIVER=dummy "$game" --headless --frames=200 --data-dir="$data" 2>&1) ||
  fail "the installed game failed: $out"
grep -q "Scene loaded: HOME" <<<"$out" || fail "the installed game did not reach HOME: $out"

# Without its assets it stops with one line and a non-zero status.
mv "$share/bricklands" "$share/bricklands.gone"
set +e
out=$(env -u BRICKLANDS_ASSETS "$game" --headless --frames 10 --data-dir "$data" 2>&1)
status=$?
set -e
[ "$status" -ne 0 ] || fail "the game without assets exited 0"
[ "$(wc -l <<<"$out")" -eq 1 ] && grep -q "cannot read the game's assets" <<<"$out" || fail "without assets it said: $out"
echo "install check: the tree in $prefix passes"
