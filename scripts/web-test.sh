#!/usr/bin/env bash
# Orvane page tests: the page in build/web, served on 127.0.0.1, in headless Chromium
# (puppeteer-core from tests/web/package-lock.json, installed with npm ci), against the
# native orvane-panel: placements, pictures, knobs, hover, fly mode, refused input.
# Writes build/web-test/: page.png (a picture of the page), figures.json (sizes and the
# whole panel's frame rate) and pictures.json (each gauge's differences from the native
# render), single-file.json (the size of build/web/orvane-editor.html, the page in one
# file, which single_file.test.mjs opens from disk as file://) and editor.png (the panel
# editor in that file with the example panel open, from editor.test.mjs, which opens a
# fixture panel folder in it and holds its reading and saves to orvane-panel's).
#
# USAGE
#   bash scripts/web-test.sh        (after scripts/build.sh; scripts/test.sh runs it)
#   ORVANE_CHROMIUM=/path/to/chromium bash scripts/web-test.sh
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root/tests/web"

for need in "$root/build/web/index.html" "$root/build/native/host/orvane-panel"; do
  if [[ ! -e "$need" ]]; then
    echo "web-test: no $need (run scripts/build.sh first)" >&2
    exit 2
  fi
done
# The packages as the lock file names them; again only when the lock file changed.
if [[ ! -f node_modules/.package-lock.json || package-lock.json -nt node_modules/.package-lock.json ]]; then
  npm ci --no-audit --no-fund
fi
node --test page.test.mjs single_file.test.mjs editor.test.mjs arrange.test.mjs other_makers.test.mjs whole_panel.test.mjs lines.test.mjs
