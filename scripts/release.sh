#!/usr/bin/env bash
# Orvane release: the archive a pilot or panel designer downloads.
#
# USAGE
#   bash scripts/release.sh            after scripts/build.sh, from a tree with every change
#                                      committed
#   bash scripts/release.sh --check    the same, then the build again from scratch in a clean
#                                      copy of the commit, whose archive must be the same bytes
#   Writes dist/Orvane-<version>.zip, <version> from the VERSION file, and beside it
#   dist/Orvane-<version>.zip.sha256 (its SHA-256, as sha256sum -c reads it). The archive
#   holds one folder, Orvane-<version>/:
#     Orvane.gau                 the module (build/Orvane.gau)
#     orvane-editor.html         the panel editor in one file that opens from disk
#                                (build/web/orvane-editor.html, made by scripts/web.sh)
#     README.txt, INSTALL.txt    for pilots and panel designers (docs/release/)
#     CHANGES.txt                the changes for pilots and panel designers
#                                (docs/release/CHANGES.txt; CHANGELOG.md keeps the detail)
#     GAUGES.html                the gauge reference, docs/gauges.md as a page
#     gallery/                   the pictures of docs/gallery/
#     examples/panel/            the example panel
#     LICENSE.txt, SHA256SUMS    the licence; the checksum of every other file
#   Text files have Windows line ends. Only committed files go in: an untracked or a modified
#   file in the tree stops the release with its name, and so does a build/Orvane.gau older
#   than any source of the module. The archive is reproducible: files in a fixed order, each
#   with the same time stamp and permissions, so two runs give the same bytes.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  *) echo "release: unknown argument '$1' (--check or nothing)" >&2; exit 2 ;;
esac
[[ $# -le 1 ]] || { echo "release: one argument at most (--check)" >&2; exit 2; }

version="$(head -n 1 VERSION)"
if [[ ! "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
  echo "release: VERSION must hold MAJOR.MINOR.PATCH, not '$version'" >&2
  exit 2
fi
if ! git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "release: $root is not a git checkout; a release is made from committed files" >&2
  exit 2
fi

# Every change committed: nothing untracked, nothing modified or staged (ignored build
# outputs do not count).
mapfile -t changes < <(git status --porcelain=v1 --untracked-files=all)
if [[ ${#changes[@]} -ne 0 ]]; then
  echo "release: the tree has changes that are not committed; a release holds committed files only:" >&2
  printf '  %s\n' "${changes[@]}" >&2
  echo "release: commit them, or remove them, and run it again" >&2
  exit 1
fi

gau="build/Orvane.gau"
if [[ ! -f "$gau" ]]; then
  echo "release: no $gau (run scripts/build.sh first)" >&2
  exit 2
fi
# The module's sources: what the build of Orvane.gau reads, its bitmaps included.
newer=()
while IFS= read -r -d '' f; do
  [[ "$f" -nt "$gau" ]] && newer+=("$f")
done < <(git ls-files -z -- CMakeLists.txt CMakePresets.json VERSION cmake frame gauges resources artwork dial)
if [[ ${#newer[@]} -ne 0 ]]; then
  echo "release: $gau is older than its sources (run scripts/build.sh again):" >&2
  printf '  %s\n' "${newer[@]:0:10}" >&2
  [[ ${#newer[@]} -le 10 ]] || echo "  and $((${#newer[@]} - 10)) more" >&2
  exit 1
fi
# The panel editor: the page in one file, the module's own code inside it in WebAssembly.
editor="build/web/orvane-editor.html"
if [[ ! -f "$editor" ]]; then
  echo "release: no $editor (run scripts/build.sh first)" >&2
  exit 2
fi
newer=()
while IFS= read -r -d '' f; do
  [[ "$f" -nt "$editor" ]] && newer+=("$f")
done < <(git ls-files -z -- CMakeLists.txt VERSION cmake frame gauges resources artwork dial host web \
  examples/panel)
if [[ ${#newer[@]} -ne 0 ]]; then
  echo "release: $editor is older than its sources (run scripts/build.sh again):" >&2
  printf '  %s\n' "${newer[@]:0:10}" >&2
  [[ ${#newer[@]} -le 10 ]] || echo "  and $((${#newer[@]} - 10)) more" >&2
  exit 1
fi
if ! grep -q "^## \[$version\]" CHANGELOG.md; then
  echo "release: CHANGELOG.md has no section '## [$version]' for the version in VERSION" >&2
  exit 1
fi
if ! grep -q "^$version - " docs/release/CHANGES.txt; then
  echo "release: docs/release/CHANGES.txt has no section '$version - <date>' for the version in VERSION" >&2
  exit 1
fi

name="Orvane-$version"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
top="$stage/$name"
mkdir -p "$top"
files="scripts/release_files.py"

cp "$gau" "$top/Orvane.gau"
cp "$editor" "$top/orvane-editor.html"
python3 "$files" text docs/release/README.txt "$top/README.txt"
python3 "$files" text docs/release/INSTALL.txt "$top/INSTALL.txt"
python3 "$files" text LICENSE "$top/LICENSE.txt"
python3 "$files" text docs/release/CHANGES.txt "$top/CHANGES.txt"
python3 "$files" gauges-html docs/gauges.md "$stage/gauges.html"
python3 "$files" text "$stage/gauges.html" "$top/GAUGES.html"
# Committed files only, as git has them (the tree equals the commit: checked above).
while IFS= read -r -d '' f; do
  case "$f" in
    docs/gallery/*) dest="$top/gallery/${f#docs/gallery/}" ;;
    examples/panel/*) dest="$top/$f" ;;
  esac
  mkdir -p "$(dirname "$dest")"
  case "$f" in
    *.cfg) python3 "$files" text "$f" "$dest" ;; # opened in Notepad: Windows line ends
    *) cp "$f" "$dest" ;;
  esac
done < <(git ls-files -z -- docs/gallery examples/panel)
(cd "$top" && find . -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort |
  xargs -d '\n' sha256sum > SHA256SUMS)
python3 "$files" text "$top/SHA256SUMS" "$top/SHA256SUMS.crlf"
mv "$top/SHA256SUMS.crlf" "$top/SHA256SUMS"

mkdir -p dist
out="dist/$name.zip"
python3 "$files" zip "$stage" "$name" "$out.tmp"
mv "$out.tmp" "$out"
(cd dist && sha256sum "$name.zip" > "$name.zip.sha256.tmp" && mv "$name.zip.sha256.tmp" "$name.zip.sha256")
echo "release: $out ($(stat -c %s "$out") bytes), sha256 in $out.sha256"
[[ $check -eq 1 ]] || exit 0

# The check: the same commit cloned afresh, its module built from nothing (bitmaps, then
# the DLL) and its archive made; both must be byte for byte what was made here. The copy
# shares the compile cache (cmake/compile-cache.sh) for the generator and the page, whose
# objects a hit gives as the compiler made them here; the module itself is compiled for
# real (CCACHE_DISABLE), so that its bytes stand on a rebuild and not on a hit.
commit="$(git rev-parse HEAD)"
copy="$stage/clean"
echo "release: checking: building $commit afresh in a clean copy"
git clone --quiet --no-checkout --no-hardlinks "$root" "$copy"
git -C "$copy" checkout --quiet --detach "$commit"
log="$stage/check.log"
if ! (cd "$copy" &&
      cmake --preset native &&
      cmake --build --preset native --target bitmaps &&
      cmake --preset win32 &&
      CCACHE_DISABLE=1 cmake --build --preset win32 --target orvane_gau &&
      cp build/win32/Orvane.gau build/Orvane.gau &&
      bash scripts/web.sh &&
      bash scripts/release.sh) >"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "release: the clean copy did not build or release; see above" >&2
  exit 1
fi
same=1
for f in "$name.zip" "$name.zip.sha256"; do
  if ! cmp -s "dist/$f" "$copy/dist/$f"; then
    echo "release: dist/$f differs from the one built in a clean copy" >&2
    same=0
  fi
done
for f in "$gau" "$editor"; do
  if ! cmp -s "$f" "$copy/$f"; then
    echo "release: $f differs from the one built in a clean copy of $commit" >&2
    same=0
  fi
done
[[ $same -eq 1 ]] || exit 1
echo "release: checked: a clean copy of $commit gives the same bytes"
