#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later

# Desktop integration: `cmake --install` of the test build into a staging folder puts the
# program, its desktop entry, its icon (SVG and PNGs of each size) and its AppStream
# metadata where desktop environments look for them, and the validators of the desktop
# entry and of AppStream accept them.
# It checks build/default, which .ci/run has just built; ZULVANO_BUILD names another.
set -eu
cd "$(dirname "$0")/../.."

build=${ZULVANO_BUILD:-build/default}
id=org.zulvano.Plotter
sizes="16 22 24 32 48 64 128 256"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
root="$stage/usr"

fail() {
  echo "40-desktop: $*" >&2
  exit 1
}

[ -x "$root/bin/zulvano" ] || fail "bin/zulvano is not installed"
for f in share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg; do
  [ -s "$root/$f" ] || fail "$f is not installed"
done
grep -q '<svg' "$root/share/icons/hicolor/scalable/apps/$id.svg" || fail "the icon SVG is not SVG"

# The width and height of a PNG, from its header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}
for size in $sizes; do
  f="share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -s "$root/$f" ] || fail "$f is not installed"
  got=$(png_size "$root/$f")
  [ "$got" = "${size}x${size}" ] || fail "$f is $got"
done

entry="$root/share/applications/$id.desktop"
# Hints and warnings count as failures: a clean entry gets no remark at all.
remarks=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $remarks"
[ -z "$remarks" ] || fail "desktop-file-validate: $remarks"
# The entry's own rules: an education and mathematics program, in Arabic beside English,
# that opens the lesson file handed to it.
for line in 'Categories=Education;Math;' 'Exec=zulvano %f' "Icon=$id" \
            'MimeType=application/x-zulvano-lesson;'; do
  grep -qxF "$line" "$entry" || fail "the desktop entry lacks $line"
done
for key in 'Name[ar]' 'Comment[ar]' 'Keywords[ar]'; do
  grep -qF "$key=" "$entry" || fail "the desktop entry lacks $key"
done

# The lesson files' MIME type: installed, accepted by update-mime-database, with an Arabic
# comment, and *.zulvano files recognised as it.
mime="$root/share/mime/packages/$id.xml"
[ -s "$mime" ] || fail "share/mime/packages/$id.xml is not installed"
grep -q 'xml:lang="ar"' "$mime" || fail "the MIME type has no Arabic comment"
mime_out=$(update-mime-database -V "$root/share/mime" 2>&1) || fail "update-mime-database: $mime_out"
! printf '%s' "$mime_out" | grep -qi 'error\|warning' || fail "update-mime-database: $mime_out"
grep -q '^application/x-zulvano-lesson:\*\.zulvano$' "$root/share/mime/globs" ||
  fail "update-mime-database did not register *.zulvano"

appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml"
# The metadata names the desktop entry installed beside it.
appstreamcli validate-tree --no-net "$root"
echo "40-desktop: installed files and metadata are valid"
