#!/usr/bin/env bash
# Orvane release: the archive a pilot or panel designer downloads.
#
# USAGE
#   bash scripts/release.sh            (after scripts/build.sh)
#   Writes dist/Orvane-<version>.zip, <version> from the VERSION file, holding under one
#   folder Orvane-<version>/: Orvane.gau, README.txt and INSTALL.txt (the README and the
#   install guide as text), the example panel (examples/panel/), LICENSE and SHA256SUMS
#   (of every other file in the archive). The archive is reproducible: files in a fixed
#   order, each with the same time stamp and permissions, so two runs give the same bytes.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

version="$(head -n 1 VERSION)"
if [[ ! "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
  echo "release: VERSION must hold MAJOR.MINOR.PATCH, not '$version'" >&2
  exit 2
fi
gau="build/Orvane.gau"
if [[ ! -f "$gau" ]]; then
  echo "release: no $gau (run scripts/build.sh first)" >&2
  exit 2
fi
for f in README.md docs/install.md LICENSE; do
  [[ -f "$f" ]] || { echo "release: $f is missing" >&2; exit 2; }
done

name="Orvane-$version"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
top="$stage/$name"
mkdir -p "$top"
cp "$gau" "$top/Orvane.gau"
cp README.md "$top/README.txt"
cp docs/install.md "$top/INSTALL.txt"
cp LICENSE "$top/LICENSE.txt"
if [[ -d examples/panel ]]; then
  mkdir -p "$top/examples"
  cp -r examples/panel "$top/examples/panel"
fi
(cd "$top" && find . -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort |
  xargs -d '\n' sha256sum > SHA256SUMS)

mkdir -p dist
out="dist/$name.zip"
python3 - "$stage" "$name" "$out.tmp" <<'PY'
# Files in byte order of their names, each stamped 1980-01-01 00:00 and mode 0644.
import os, sys, zipfile
stage, name, out = sys.argv[1], sys.argv[2], sys.argv[3]
paths = []
for folder, _, files in os.walk(os.path.join(stage, name)):
    for f in files:
        full = os.path.join(folder, f)
        paths.append(os.path.relpath(full, stage))
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for rel in sorted(paths, key=lambda p: p.encode()):
        info = zipfile.ZipInfo(rel.replace(os.sep, "/"), date_time=(1980, 1, 1, 0, 0, 0))
        info.external_attr = 0o100644 << 16
        info.compress_type = zipfile.ZIP_DEFLATED
        info.create_system = 3
        with open(os.path.join(stage, rel), "rb") as src:
            z.writestr(info, src.read(), compresslevel=9)
PY
mv "$out.tmp" "$out"
echo "release: $out ($(stat -c %s "$out") bytes)"
