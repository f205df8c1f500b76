#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later

# The benchmarks still build and run: they are not part of the test build, so nothing else
# would notice when a change to the program breaks them. Each program runs once, briefly;
# the figures of a CI machine mean nothing and no goal is judged here (tools/bench does that
# on the development machine). The engine benchmark checks first that the standard
# arithmetic, muparser and ExprTk agree on its formulas, and fails if not.
set -eu
cd "$(dirname "$0")/../.."

tools/install-deps bench
# The Release build the package step has just made (preset package): the benchmarks are
# added to it, so that only their own sources are compiled here. Run alone, the step makes
# that build first.
build=build/package
[ -f "$build/CMakeCache.txt" ] || cmake --preset package >/dev/null
cmake -S . -B "$build" -DZULVANO_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target zulvano-bench zulvano-trace-bench zulvano-startup-bench \
  zulvano-history-bench

errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

# Qt's offscreen platform notes what it does not support on standard error: shown only when
# the program fails.
run() {
  echo "== $*"
  # A failed benchmark prints its error and still ends with 0: look for it.
  out=$("$@" --benchmark_format=json --benchmark_min_time=0.01 2>"$errors") || {
    cat "$errors" >&2
    echo "60-bench: $1 failed" >&2
    exit 1
  }
  if echo "$out" | grep -q '"error_occurred": true'; then
    cat "$errors" >&2
    echo "$out" | grep '"error_message"' >&2
    echo "60-bench: $1 reported an error" >&2
    exit 1
  fi
  echo "$out" | grep -c '"run_name"' | sed 's/^/runs: /'
}

export QT_QPA_PLATFORM=offscreen
run "$build/bench/zulvano-bench" --benchmark_filter='/0$'
run "$build/bench/zulvano-trace-bench" --benchmark_filter='BM_Redraw/1920|BM_HeavyTrace/0'
run "$build/bench/zulvano-startup-bench" --benchmark_repetitions=1
run "$build/bench/zulvano-history-bench" --benchmark_filter='lines:0$|lines:0/'
echo "60-bench: the benchmarks build and run"
