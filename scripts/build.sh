#!/usr/bin/env bash
# Orvane build: installs what the build needs when it is missing, then builds the
# native tree (generator, bitmaps, host, tests) and the Windows tree (Orvane.gau and
# its Windows checks), and copies the module to build/Orvane.gau; then the page, the
# module in WebAssembly, in build/web (scripts/web.sh).
#
# USAGE
#   bash scripts/build.sh
#   Works from any clone and may be run again at any time; ninja rebuilds only what
#   changed. Packages come from Debian's registry with apt-get when run as root;
#   otherwise the exact command to run is printed and the script stops. Compiles go
#   through ccache (cmake/compile-cache.sh), so a fresh tree reuses what was compiled
#   before; CCACHE_DISABLE=1 compiles everything for real.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

packages=(
  cmake ninja-build g++ ccache clang-format pkg-config
  libgtest-dev libbenchmark-dev libcairo2-dev fonts-b612 nlohmann-json3-dev libpng-dev
  libgdk-pixbuf-2.0-dev libmspack-dev libpugixml-dev gcab dpkg-dev
  g++-mingw-w64-i686 wine wine32:i386
  clang libclang-rt-14-dev python3
  emscripten chromium nodejs
)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q '^install ok installed$'; }

missing_packages() {
  local package
  for package in "${packages[@]}"; do
    installed "$package" || echo "$package"
  done
  # npm comes with some builds of nodejs, and conflicts with Debian's npm package there.
  command -v npm >/dev/null || echo npm
}

install_packages() {
  local missing
  mapfile -t missing < <(missing_packages)
  [[ ${#missing[@]} -eq 0 ]] && return 0
  local need_i386=0
  dpkg --print-foreign-architectures | grep -qx i386 || need_i386=1
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Run as root:" >&2
    [[ $need_i386 -eq 1 ]] && echo "  dpkg --add-architecture i386" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  [[ $need_i386 -eq 1 ]] && dpkg --add-architecture i386
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}

# Each tree is configured by its preset (CMakePresets.json).
build_native() {
  cmake --preset native >/dev/null
  cmake --build --preset native
}

build_win32() {
  cmake --preset win32 >/dev/null
  cmake --build --preset win32
  cp build/win32/Orvane.gau build/Orvane.gau
}

install_packages
build_native
build_win32
bash scripts/previews.sh
bash scripts/web.sh
echo "Built $root/build/Orvane.gau"
