#!/usr/bin/env bash
# Orvane sanitizer run: the native tree built again with AddressSanitizer and
# UndefinedBehaviorSanitizer (no recovery: the first report stops the program), in
# build/sanitize (preset sanitize: -O1, no debug information, which the reports do not
# need), and the whole native test suite run in it. Any report fails the run.
#
# USAGE
#   bash scripts/sanitize.sh        (scripts/test.sh runs it after the plain tests)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

# The generator runs during the build, so the options hold for the build as for the tests.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitize/lsan.supp:print_suppressions=0"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize -j "$(nproc)"
