#!/usr/bin/env bash
# Orvane in the browser: compiles the module and the panel host core to WebAssembly with
# Emscripten (preset wasm, tree build/wasm, configured through emcmake), whose build lays
# the page out in build/web/ (web/wasm/CMakeLists.txt): index.html, its scripts and style, orvane-core.{js,wasm,data} (the
# data: the bitmaps), example-panel.js (the example panel folder the page opens first), and
# orvane-editor.html: all of it in one file that opens from disk, double-clicked.
#
# USAGE
#   bash scripts/web.sh             (after the native build, whose bitmaps it packs;
#                                    scripts/build.sh calls it)
#   python3 -m http.server --bind 127.0.0.1 8000 --directory build/web
#   then open http://127.0.0.1:8000/
#   or open build/web/orvane-editor.html straight from disk
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bitmaps="$root/build/native/bitmaps"
if [[ ! -d "$bitmaps" ]]; then
  echo "web: no bitmaps in $bitmaps (run scripts/build.sh first)" >&2
  exit 2
fi
if ! command -v emcmake >/dev/null; then
  echo "web: no emcmake on PATH (Debian package emscripten)" >&2
  exit 2
fi
# Emscripten's JavaScript tools need Debian's node modules (acorn) whichever node runs them.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# The libraries the page compiles itself, from Debian's sources (once).
bash scripts/third-party.sh
emcmake cmake --preset wasm >/dev/null
# The build lays the page out in build/web (the orvane_web_page target).
cmake --build --preset wasm
out="$root/build/web"
echo "web: the page is in build/web ($(du -sk "$out" | cut -f1) KiB)"
