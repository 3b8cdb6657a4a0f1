#!/usr/bin/env bash
# Orvane tests: builds (scripts/build.sh), then runs every native test and every
# Windows check: the checks under Wine, the PE image and a second, byte-identical
# build of Orvane.gau from another folder; then the native tests again under
# AddressSanitizer and UBSan (scripts/sanitize.sh) and a short, fixed-count run of every
# fuzz target (scripts/fuzz.sh); that every C and C++ file is formatted and the
# committed gallery is what the build makes; that the release archive, made from the
# committed tree, is reproducible and holds every file it names;
# then the page in headless Chromium against the native host (scripts/web-test.sh).
# Fails on any failure.
#
# USAGE
#   bash scripts/test.sh
#   Wine runs in its own prefix, build/win32/wineprefix, made once.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

export WINEPREFIX="$root/build/win32/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Stop this prefix's Wine server on the way out; it belongs to this run.
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

bash scripts/build.sh
bash tests/win/wine-prefix.sh "$WINEPREFIX"
ctest --test-dir build/native --output-on-failure -j "$(nproc)"
ctest --test-dir build/win32 --output-on-failure
bash scripts/format.sh --check
bash scripts/gallery.sh --check
bash scripts/sanitize.sh
bash scripts/fuzz.sh 20000
# The release archive, from the committed tree (a fresh clone is clean; builds are in the
# ignored build/): made, then made again from a clean copy of the commit built from
# nothing, for the same bytes; unpacked and every name and link in it checked; and every
# refusal of the release script, in a clone of its own.
bash scripts/release.sh --check
python3 tests/release/check_archive.py "dist/Orvane-$(head -n 1 VERSION).zip" \
  --panel build/native/host/orvane-panel --gau build/Orvane.gau
bash tests/release/release_test.sh
bash scripts/web-test.sh
