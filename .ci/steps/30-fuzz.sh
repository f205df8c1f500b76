#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later

# Fuzzing: builds the libFuzzer targets (preset fuzz: clang 14, ASan + UBSan), replays each
# committed seed corpus (tests/fuzz/corpus/<name> for fuzz_<name>), then fuzzes each target
# for FUZZ_SECONDS (default 60) with a 1 s timeout. Any crash, leak, timeout, out-of-memory
# or sanitizer report fails the step; the input that caused it is kept in
# build/fuzz-ci/<target>/ to become a regression case in the corpus once fixed.
# The long campaign is tools/fuzz-campaign.
set -eu
cd "$(dirname "$0")/../.."

seconds=${FUZZ_SECONDS:-60}
# clang 14 with its libFuzzer and sanitizer runtimes (Debian 12), besides what the build needs.
tools/install-deps run
for p in clang-14 libclang-rt-14-dev; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends clang-14 libclang-rt-14-dev
    break
  fi
done
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzzers

bin=build/fuzz/tests/fuzz
targets=$(find "$bin" -maxdepth 1 -type f -perm -u+x -name 'fuzz_*' -printf '%f\n' | sort)
[ -n "$targets" ] || { echo "no fuzz targets in $bin" >&2; exit 1; }

failed=""
for t in $targets; do
  seeds=tests/fuzz/corpus/${t#fuzz_}
  out=build/fuzz-ci/$t
  rm -rf "$out"
  mkdir -p "$out/corpus"
  if [ ! -d "$seeds" ] || [ -z "$(ls -A "$seeds")" ]; then
    echo "$t: no seed corpus in $seeds" >&2
    failed="$failed $t"
    continue
  fi
  options="-timeout=1 -rss_limit_mb=2048 -artifact_prefix=$out/"
  # Every committed case once: the seeds and the regression cases of past findings.
  # shellcheck disable=SC2086
  if ! "$bin/$t" $options -runs=0 "$seeds" >"$out/replay.log" 2>&1; then
    echo "$t: the committed corpus fails:" >&2
    tail -n 40 "$out/replay.log" >&2
    failed="$failed $t"
    continue
  fi
  # New cases go to $out/corpus only; the committed corpus is read, not changed.
  # shellcheck disable=SC2086
  if ! "$bin/$t" $options -max_total_time="$seconds" -print_final_stats=1 \
      "$out/corpus" "$seeds" >"$out/fuzz.log" 2>&1; then
    echo "$t: finding:" >&2
    grep -E -A 40 '^==[0-9]+==|^SUMMARY' "$out/fuzz.log" | head -n 60 >&2
    failed="$failed $t"
    continue
  fi
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/fuzz.log" | awk '{print $2}')
  last=$(grep -E '^#[0-9]+' "$out/fuzz.log" | tail -n 1)
  echo "$t: corpus replayed, ${execs:-?} executions in ${seconds} s, no findings (${last#*	})"
done

if [ -n "$failed" ]; then
  echo "fuzzing failed:$failed" >&2
  exit 1
fi
