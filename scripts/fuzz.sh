#!/usr/bin/env bash
# Orvane fuzzing: builds the libFuzzer targets with clang (build/fuzz) and runs each for a
# fixed count of runs over its seed corpus (fuzz/corpus/<target>/). A crash, a sanitizer
# report or a broken property fails the run; the input is kept in build/fuzz/artifacts/.
#
# USAGE
#   bash scripts/fuzz.sh            every target, 20000 runs each (CI)
#   bash scripts/fuzz.sh 2000000    a longer run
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

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

mkdir -p build/fuzz/artifacts
for target in tooltip_format bmp_reader background_bmp panel_config panel_config_edit script needle_angle; do
  work="$(mktemp -d)"
  log="build/fuzz/$target.log"
  if ! "build/fuzz/fuzz/${target}_fuzz" -runs="$runs" -max_len=4096 -seed=1 \
      -artifact_prefix="build/fuzz/artifacts/$target-" "$work" "fuzz/corpus/$target" >"$log" 2>&1; then
    rm -rf "$work"
    tail -n 40 "$log" >&2
    echo "fuzz: $target failed (log: $log; input: build/fuzz/artifacts/)" >&2
    exit 1
  fi
  rm -rf "$work"
  echo "fuzz: $target: $(grep -Eo 'Done [0-9]+ runs' "$log" | tail -n 1)"
done
