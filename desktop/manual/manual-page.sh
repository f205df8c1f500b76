#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later

# Writes one language's manual page from the two-language source, compressed the way Debian
# installs manual pages (gzip -9, no name or time stamp in the header):
#   manual-page.sh LANGUAGE VERSION SOURCE OUTPUT
# LANGUAGE is en or ar: the source's lines that start with "en|" or "ar|" are kept for that
# language only, with the mark taken off; the other lines are kept for both.
set -eu
[ $# -eq 4 ] || { echo "usage: $0 LANGUAGE VERSION SOURCE OUTPUT" >&2; exit 2; }
language=$1
version=$2
source=$3
output=$4

mkdir -p "$(dirname "$output")"
sed -e "/^[a-z][a-z]|/{ /^$language|/!d; s/^$language|//; }" -e "s/@VERSION@/$version/g" \
    "$source" >"$output.page"
gzip -9nc "$output.page" >"$output.tmp"
rm -f "$output.page"
mv "$output.tmp" "$output"
