#!/usr/bin/env bash
# Orvane tests: every test, native, under Wine, under the sanitizers, fuzzed, of the release
# and of the page; a short driver over the presets (CMakePresets.json), stage by stage:
#   build        scripts/build.sh: the native, Windows and page trees (packages installed
#                when missing; compiles go through the compile cache)
#   native       ctest --preset native: the module, dial, artwork and host tests, the
#                format of every C and C++ file and the committed gallery (tree.*)
#   Windows      ctest --preset win32: the checks of the real Orvane.gau under Wine, the PE
#                image, and a second, byte-identical build of it from another folder
#   sanitizer    cmake --workflow --preset sanitize: every native test under ASan and UBSan
#   fuzz         cmake --workflow --preset fuzz: each fuzz target for 20000 runs
#   release      the archive, reproducible from a clean copy, complete, its refusals
#   page         the page in headless Chromium against the native host (scripts/web-test.sh)
# Each stage opens with a banner and closes with its time; the run fails on any failure
# and names the stage.
#
# USAGE
#   bash scripts/test.sh
#   Wine runs in its own prefix, build/win32/wineprefix (cmake/wine.env), made once.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

source scripts/wine-env.sh
orvane_wine_env "$root/build/win32"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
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
# a test's output pipe open would keep that test waiting. Wine's start is bounded, as the
# host bounds its own start of a cold prefix (ORVANE_WINE_START_S, cmake/wine.env).
wineserver -p </dev/null >/dev/null 2>&1
if ! timeout "$ORVANE_WINE_START_S" wine cmd /c exit </dev/null >/dev/null 2>&1; then
  echo "Wine did not start in $ORVANE_WINE_START_S s in $WINEPREFIX" >&2
  exit 1
fi
stage "Native tests, formatting, gallery"
ctest --preset native
stage "Windows checks under Wine"
ctest --preset win32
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
