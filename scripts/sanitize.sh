#!/usr/bin/env bash
# Orvane sanitizer run: the native tree built again with AddressSanitizer and
# UndefinedBehaviorSanitizer (no recovery: the first report stops the program), in
# build/sanitize (preset sanitize: -O1, no debug information, which the reports do not
# need), and the whole native test suite run in it. Any report fails the run.
# The sanitizers' options are the preset's environment (CMakePresets.json), so the
# generator, which runs during the build, and every test run under them; this is the
# workflow preset sanitize, which may be run by itself.
#
# USAGE
#   bash scripts/sanitize.sh        (scripts/test.sh runs it after the plain tests)
#   cmake --workflow --preset sanitize    the same
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
cmake --workflow --preset sanitize
