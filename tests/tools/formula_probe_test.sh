#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later

# End-to-end run of formula-probe: a fixed set of lines must give exactly the reviewed answers.
#   formula_probe_test.sh <formula-probe> <folder of the fixtures>
set -eu
probe=$1
fixtures=$2

"$probe" --arithmetic=legacy < "$fixtures/formula_probe_input.txt" |
  diff -u "$fixtures/formula_probe_expected.txt" -

# The standard arithmetic is the default, and can be named.
"$probe" < "$fixtures/formula_probe_standard_input.txt" |
  diff -u "$fixtures/formula_probe_standard_expected.txt" -
"$probe" --arithmetic=standard < "$fixtures/formula_probe_standard_input.txt" |
  diff -u "$fixtures/formula_probe_standard_expected.txt" -

# The frame's rows reach the legacy logarithm of 0: OriginY - AreaHeight.
out=$(printf '0\tلـغ(س)\n' | "$probe" --arithmetic=legacy --origin-y 100 --area-height 300)
expected='{"coded":"ل(س)","check":[],"value":"-200","error":null,"boxes":[]}'
[ "$out" = "$expected" ] || { echo "origin options: got $out"; exit 1; }

# One answer per line, even for lines with carriage returns and no final line end.
count=$(printf '1\tس\r\n2\tس' | "$probe" | grep -c '"value":"[12]"')
[ "$count" = 2 ] || { echo "expected two answers, got $count"; exit 1; }

# Bad arguments are refused with the usage text.
if "$probe" --bogus 2>/dev/null </dev/null; then echo "bad option accepted"; exit 1; fi
if "$probe" --arithmetic=exact 2>/dev/null </dev/null; then echo "bad arithmetic accepted"; exit 1; fi
echo "formula-probe: all checks passed"
