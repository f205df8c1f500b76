#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later

# The whole test suite once more, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (preset asan: a Debug build with ZULVANO_SANITIZE). Any sanitizer report fails its test:
# undefined behaviour is not recovered from, and LeakSanitizer runs at every exit.
set -eu
cd "$(dirname "$0")/../.."

cmake --preset asan
cmake --build --preset asan
ctest --preset asan
