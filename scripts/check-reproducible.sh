#!/usr/bin/env bash
# Orvane reproducibility: two builds from two different folders give a byte-identical
# Orvane.gau (and, in the full check, identical bitmaps).
#
# USAGE
#   bash scripts/check-reproducible.sh           full: two fresh copies of the sources in
#                                                two fresh folders, each built from scratch
#                                                (bitmaps, then the DLL); compares both
#   bash scripts/check-reproducible.sh --quick [<Orvane.gau> <bitmap folder>]
#       after a build: one fresh copy of the sources, the DLL rebuilt in a fresh folder
#       (repro/ beside the given Orvane.gau) against the same bitmaps and compared with
#       it; by default build/win32/Orvane.gau and build/native/bitmaps. The Windows
#       checks run this as a test.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# copy_sources <destination>: the working tree without builds or history.
copy_sources() {
  rm -rf "$1"
  mkdir -p "$1"
  tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$1" -xf -
}

# build_dll <source> <build folder> <bitmap folder>
# Each with its tree's preset, in the given folders. The compiler runs for real, never
# through the compile cache, whose hit would only repeat the bytes it was compared with.
build_dll() {
  cmake -S "$1" -B "$2" --preset win32 -DORVANE_BITMAP_DIR="$3" >/dev/null
  CCACHE_DISABLE=1 cmake --build "$2" --target orvane_gau >/dev/null
}

# build_bitmaps <source> <build folder>
build_bitmaps() {
  cmake -S "$1" -B "$2" --preset native >/dev/null
  cmake --build "$2" --target bitmaps >/dev/null
}

same_file() {
  if cmp "$1" "$2"; then
    echo "reproducible: $1 and $2 are byte-identical ($(stat -c %s "$1") bytes)"
  else
    echo "NOT reproducible: $1 and $2 differ" >&2
    return 1
  fi
}

quick() {
  local reference="${1:-$root/build/win32/Orvane.gau}" bitmaps="${2:-$root/build/native/bitmaps}"
  if [[ ! -f "$reference" || ! -d "$bitmaps" || "$bitmaps" != /* ]]; then
    echo "check-reproducible --quick needs a finished build (scripts/build.sh) and an" >&2
    echo "absolute bitmap folder; got '$reference' and '$bitmaps'" >&2
    return 1
  fi
  reference="$(cd "$(dirname "$reference")" && pwd)/$(basename "$reference")"
  local work
  work="$(dirname "$reference")/repro"
  copy_sources "$work/source-copy"
  rm -rf "$work/win32-again"
  build_dll "$work/source-copy" "$work/win32-again" "$bitmaps"
  same_file "$reference" "$work/win32-again/Orvane.gau"
}

full_work=""

full() {
  # Both copies from nothing: the generator too is compiled for real.
  export CCACHE_DISABLE=1
  full_work="$(mktemp -d /tmp/orvane-repro.XXXXXX)"
  trap 'rm -rf "$full_work"' EXIT
  local work="$full_work"
  local side
  for side in first second-build; do
    echo "building the $side copy in $work/$side"
    copy_sources "$work/$side/src"
    build_bitmaps "$work/$side/src" "$work/$side/native"
    build_dll "$work/$side/src" "$work/$side/win32" "$work/$side/native/bitmaps"
  done
  diff -r "$work/first/native/bitmaps" "$work/second-build/native/bitmaps"
  echo "reproducible: bitmaps are identical"
  same_file "$work/first/win32/Orvane.gau" "$work/second-build/win32/Orvane.gau"
}

case "${1:-}" in
  --quick) [[ $# -eq 1 || $# -eq 3 ]] || { echo "usage: check-reproducible.sh --quick [<Orvane.gau> <bitmap folder>]" >&2; exit 2; }
           quick "${@:2}" ;;
  "") full ;;
  *) echo "usage: check-reproducible.sh [--quick]" >&2; exit 2 ;;
esac
