#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package, as a school's technician meets it: builds it (workflow preset package: a
# Release build without the tests, then cpack), prints what lintian says of it (an error or a
# warning fails the step), installs it with apt, which fetches what it depends on, checks that
# the installed program prints its version and opens its window with no display, then removes
# it and checks that nothing of it is left.
set -eu
cd "$(dirname "$0")/../.."

fail() {
  echo "50-package: $*" >&2
  exit 1
}

tools/install-deps package
rm -f build/package/zulvano_*.deb
cmake --workflow --preset package
set -- build/package/zulvano_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "cpack made no single package: $*"
deb=$1
version=$(dpkg-deb -f "$deb" Version)
echo "50-package: $deb, version $version"

echo "== lintian $deb"
# Every tag, down to pedantic and informational ones, is shown; errors and warnings fail.
# (Its own notes, such as the one on running as root, go to standard error.)
if ! tags=$(lintian --pedantic --info --display-info --fail-on error,warning "$deb"); then
  echo "$tags"
  fail "lintian found errors or warnings"
fi
echo "${tags:-lintian: no tags}"
echo "== dpkg -c $deb"
dpkg -c "$deb"

# A package left by an earlier run would hide what this one installs.
if dpkg-query -W -f='${Status}' zulvano 2>/dev/null | grep -q "install ok installed"; then
  DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -qq zulvano >/dev/null
fi
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "./$deb"

files=$(mktemp)
work=$(mktemp -d)
trap 'rm -rf "$files" "$work"' EXIT
dpkg -L zulvano >"$files"
program=/usr/bin/zulvano
grep -qxF "$program" "$files" || fail "the package installs no $program"

# Neither check needs a display: run them with none.
got=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version)
[ "$got" = "zulvano $version" ] || fail "zulvano --version printed \"$got\", not \"zulvano $version\""
echo "50-package: zulvano --version: $got"
changelog=$(zcat /usr/share/doc/zulvano/changelog.gz | dpkg-parsechangelog -l- -SVersion)
[ "$changelog" = "$version" ] || fail "the changelog's last entry is $changelog, the package $version"

shown=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
  "$program" --self-test) || fail "zulvano --self-test failed: $shown"
echo "50-package: zulvano --self-test: $shown"
case "$shown" in
  "zulvano: self-test: the window is shown, "*) ;;
  *) fail "zulvano --self-test printed \"$shown\"" ;;
esac
[ -z "$(ls -A "$work")" ] || fail "the installed program wrote files where it ran: $(ls -A "$work")"

# A worksheet figure from the command line, with no display: a PNG of the asked size.
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  "$program" --export figure.png --size 320x240 --formula 'جـا(س)') ||
  fail "zulvano --export failed"
case "$(file -b "$work/figure.png")" in
  "PNG image data, 320 x 240,"*) echo "50-package: zulvano --export: $(file -b "$work/figure.png")" ;;
  *) fail "zulvano --export wrote $(file -b "$work/figure.png")" ;;
esac
rm -f "$work/figure.png"

# man finds both pages where it looks: the English one, and the Arabic one for Arabic.
if command -v man >/dev/null; then
  page=$(man -w zulvano) && [ "$page" = /usr/share/man/man1/zulvano.1.gz ] ||
    fail "man zulvano finds ${page:-no page}"
  page=$(man -w -L ar zulvano) && [ "$page" = /usr/share/man/ar/man1/zulvano.1.gz ] ||
    fail "man -L ar zulvano finds ${page:-no page}"
fi

DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -q zulvano
! dpkg -L zulvano >/dev/null 2>&1 || fail "dpkg still lists files of zulvano after the purge"
while IFS= read -r path; do
  # Folders such as /usr/share are shared with other packages; files are the package's own.
  [ -d "$path" ] && [ ! -L "$path" ] && continue
  [ ! -e "$path" ] && [ ! -L "$path" ] || fail "$path is left after the purge"
done <"$files"
[ ! -e /usr/share/doc/zulvano ] || fail "/usr/share/doc/zulvano is left after the purge"
left=$(find /usr -path /usr/local -prune -o -name '*zulvano*' -print)
[ -z "$left" ] || fail "files named after the program are left under /usr: $left"
echo "50-package: built, linted, installed, run and removed without a trace"
