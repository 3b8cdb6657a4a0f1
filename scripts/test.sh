#!/usr/bin/env bash
# Orvane tests: builds (scripts/build.sh), then runs every native test and every
# Windows check: the checks under Wine, the PE image and a second, byte-identical
# build of Orvane.gau from another folder; that every C and C++ file is formatted and the
# committed gallery is what the build makes; then the native tests again under
# AddressSanitizer and UBSan (scripts/sanitize.sh) and a short, fixed-count run of every
# fuzz target (scripts/fuzz.sh); that the release archive, made from the committed tree,
# is reproducible and holds every file it names; then the page in headless Chromium
# against the native host (scripts/web-test.sh).
# Each stage opens with a banner; the run fails on any failure and names the stage.
#
# USAGE
#   bash scripts/test.sh
#   Wine runs in its own prefix, build/win32/wineprefix (cmake/wine.env), made once.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

source scripts/wine-env.sh
orvane_wine_env "$root/build/win32"
run_started=$SECONDS
stage_name=""
stage_started=0
# stage <name>: closes the stage before it with its time and opens the next one.
stage() {
  end_stage
  stage_name="$1"
  stage_started=$SECONDS
  printf '\n==== %s ====\n' "$stage_name"
}
end_stage() {
  [[ -n "$stage_name" ]] && printf '==== %s: done in %d s ====\n' "$stage_name" $((SECONDS - stage_started))
  return 0
}
# On the way out: name the stage that failed, and stop this prefix's Wine server, which
# belongs to this run.
trap 'status=$?; [[ $status -ne 0 && -n "$stage_name" ]] && printf "\n==== FAILED in: %s ====\n" "$stage_name" >&2; wineserver -k >/dev/null 2>&1 || true' EXIT

stage "Build: native, Windows, page"
bash scripts/build.sh
stage "Wine prefix"
bash tests/win/wine-prefix.sh "$root/build/win32"
# One Wine server for the whole run, started before any test: parallel Windows programs then
# never meet a server that is shutting down as they connect. Its first program starts Wine's
# own background services, so that one is given nothing of ours to inherit: a service holding
# a test's output pipe open would keep that test waiting.
wineserver -p </dev/null >/dev/null 2>&1
wine cmd /c exit </dev/null >/dev/null 2>&1
stage "Native tests"
ctest --preset native -j "$(nproc)"
stage "Windows checks under Wine"
ctest --preset win32 -j "$(nproc)"
stage "Formatting"
bash scripts/format.sh --check
stage "Gallery and gauge reference"
bash scripts/gallery.sh --check
stage "Sanitizer tree: every native test under ASan and UBSan"
bash scripts/sanitize.sh
stage "Fuzz targets"
bash scripts/fuzz.sh 20000
stage "Release archive: reproducible, complete, its refusals"
# The release archive, from the committed tree (a fresh clone is clean; builds are in the
# ignored build/): made, then made again from a clean copy of the commit built from
# nothing, for the same bytes; unpacked and every name and link in it checked; and every
# refusal of the release script, in a clone of its own.
bash scripts/release.sh --check
python3 tests/release/check_archive.py "dist/Orvane-$(head -n 1 VERSION).zip" \
  --panel build/native/host/orvane-panel --gau build/Orvane.gau --editor build/web/orvane-editor.html
bash tests/release/release_test.sh
stage "Page in headless Chromium"
bash scripts/web-test.sh
end_stage
stage_name=""
printf '\n==== All tests passed in %d s ====\n' $((SECONDS - run_started))
