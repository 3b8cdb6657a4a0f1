#!/usr/bin/env bash
# Orvane fuzzing: builds the libFuzzer targets with clang (build/fuzz; only they and what
# they link) and runs each, as a test, for a fixed count of runs over its seed corpus
# (fuzz/corpus/<target>/; fuzz/run.cmake). A crash, a sanitizer report or a broken
# property fails the run; the input is kept in build/fuzz/fuzz/artifacts/, the log beside.
#
# USAGE
#   bash scripts/fuzz.sh            every target, 20000 runs each (scripts/test.sh)
#   bash scripts/fuzz.sh 2000000    a longer run
#   cmake --workflow --preset fuzz  the same as the first (ORVANE_FUZZ_RUNS sets the count)
#   Inputs that once found a fault are added to fuzz/corpus/<target>/ by hand, named
#   regression-*, so every later run replays them.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
runs="${1:-20000}"
if [[ ! "$runs" =~ ^[0-9]+$ ]]; then
  echo "fuzz: the count of runs must be a whole number, not '$runs'" >&2
  exit 2
fi
[[ $# -le 1 ]] || { echo "fuzz: one argument at most (the count of runs)" >&2; exit 2; }

export ORVANE_FUZZ_RUNS="$runs"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
cmake --workflow --preset fuzz
