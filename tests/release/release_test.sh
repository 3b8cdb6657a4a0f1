#!/usr/bin/env bash
# The release refuses to lie: in a fresh clone of the current commit with the built module,
# it makes the archive (twice, the same bytes, its .sha256 true), and stops, naming the
# cause, on an untracked file, a modified or staged file, a module or an editor older than
# its sources, a missing module or editor and a changelog without the version; the archive check catches an
# archive whose names or links lead nowhere, and texts whose figures are not the build's (a
# size or a place in the example panel, a knob area, a range, the copyright line) or that
# name what the archive lacks.
#
# USAGE
#   bash tests/release/release_test.sh      (after scripts/build.sh; scripts/test.sh runs it)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
panel="$root/build/native/host/orvane-panel"
for need in build/Orvane.gau build/web/orvane-editor.html build/native/host/orvane-panel; do
  [[ -f "$root/$need" ]] || { echo "release test: no $need (run scripts/build.sh)" >&2; exit 2; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
src="$work/src"
git clone --quiet --no-checkout --no-hardlinks "$root" "$src"
git -C "$src" checkout --quiet --detach "$(git -C "$root" rev-parse HEAD)"
git -C "$src" config user.email release-test@localhost
git -C "$src" config user.name "release test"
mkdir -p "$src/build"
version="$(head -n 1 "$src/VERSION")"
zip="$src/dist/Orvane-$version.zip"
failures=0

fail() { echo "release test: $*" >&2; failures=$((failures + 1)); }

# A module newer than every source, as a build leaves it.
fresh_module() {
  cp "$root/build/Orvane.gau" "$src/build/Orvane.gau"
  mkdir -p "$src/build/web"
  cp "$root/build/web/orvane-editor.html" "$src/build/web/orvane-editor.html"
  touch "$src/build/Orvane.gau" "$src/build/web/orvane-editor.html"
}
fresh_module

# The archive from the clean clone, twice, and the checksum beside it.
if ! (cd "$src" && bash scripts/release.sh >/dev/null); then
  fail "a clean tree did not release"
else
  cp "$zip" "$work/first.zip"
  (cd "$src" && bash scripts/release.sh >/dev/null)
  cmp -s "$zip" "$work/first.zip" || fail "two runs gave different archives"
  (cd "$src/dist" && sha256sum --quiet -c "Orvane-$version.zip.sha256") ||
    fail "Orvane-$version.zip.sha256 does not match the archive"
  python3 "$root/tests/release/check_archive.py" "$zip" >/dev/null ||
    fail "the archive of a clean tree does not pass its own check"
fi

# Each case: a name, a change to the clone, the undoing of it, and a text the refusal
# must print.
cases=(
  "untracked file|echo notes > 'stray notes.txt'|rm 'stray notes.txt'|stray notes.txt"
  "untracked file in a folder|mkdir -p examples/panel/extra && echo x > examples/panel/extra/a.bmp|rm -r examples/panel/extra|examples/panel/extra/a.bmp"
  "modified file|echo changed >> README.md|git checkout -q README.md|README.md"
  "staged file|echo changed >> LICENSE && git add LICENSE|git reset -q LICENSE && git checkout -q LICENSE|LICENSE"
  "module older than a source|sleep 0.01 && touch gauges/flight/airspeed.cpp|fresh_module|gauges/flight/airspeed.cpp"
  "module older than the version|sleep 0.01 && touch VERSION|fresh_module|VERSION"
  "no module|rm build/Orvane.gau|fresh_module|no build/Orvane.gau"
  "editor older than a source|sleep 0.01 && touch web/layout.js|fresh_module|web/layout.js"
  "no editor|rm build/web/orvane-editor.html|fresh_module|no build/web/orvane-editor.html"
  "changelog without the version|sed -i 's/^## \\[$version\\]/## [0.0.1]/' CHANGELOG.md && git commit -qam 'changelog'|git reset -q --hard HEAD~1 && fresh_module|CHANGELOG.md has no section"
  "changes without the version|sed -i 's/^$version - /0.0.1 - /' docs/release/CHANGES.txt && git commit -qam 'changes'|git reset -q --hard HEAD~1 && fresh_module|CHANGES.txt has no section"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name change undo says <<<"$row"
  (cd "$src" && eval "$change")
  if (cd "$src" && bash scripts/release.sh >"$work/out" 2>"$work/err"); then
    fail "$name: the release went ahead"
  elif ! grep -qF -- "$says" "$work/err"; then
    fail "$name: the refusal does not name '$says': $(cat "$work/err")"
  fi
  (cd "$src" && eval "$undo")
done

# The archive check on archives that lie: a picture the reference shows is missing, the
# README names a file that is not there, a text has Unix line ends; a figure of a text is
# not the build's, a text names a program the archive does not hold. A fourth field "panel":
# the check is given orvane-panel, to hold the texts to the module.
(cd "$src" && bash scripts/release.sh >/dev/null)
tamper() { # <name> <python statements on z (source) and out (copy), member names in m>
  python3 - "$zip" "$work/$1.zip" "$2" <<'PY'
import sys, zipfile
src, dst, code = sys.argv[1:4]
with zipfile.ZipFile(src) as z, zipfile.ZipFile(dst, "w") as out:
    m = {i.filename: z.read(i.filename) for i in z.infolist()}
    exec(code)
    for name, data in m.items():
        out.writestr(name, data)
PY
}
top="Orvane-$version"
checks=(
  "picture missing|del m['$top/gallery/airspeed.png']|gallery/airspeed.png"
  "named file missing|del m['$top/LICENSE.txt']|LICENSE.txt"
  "unix line ends|m['$top/INSTALL.txt'] = m['$top/INSTALL.txt'].replace(b'\\r\\n', b'\\n')|INSTALL.txt"
  "checksum wrong|m['$top/Orvane.gau'] = m['$top/Orvane.gau'] + b'x'|SHA256SUMS: Orvane.gau"
  "editor loading a file|m['$top/orvane-editor.html'] = m['$top/orvane-editor.html'].replace(b'<script type=\"module\">', b'<script type=\"module\" src=\"app.js\">', 1)|orvane-editor.html:"
  "example gauge's width|m['$top/INSTALL.txt'] = m['$top/INSTALL.txt'].replace(b'720    174     262', b'720    174     250', 1)|the example panel's gauge 3 is ('Altimeter', 720, 174, 262)|panel"
  "example panel's size|m['$top/INSTALL.txt'] = m['$top/INSTALL.txt'].replace(b'example panel is 1770 x 745', b'example panel is 1770 x 700', 1)|the example panel is 1770 x 700|panel"
  "knob place|m['$top/INSTALL.txt'] = m['$top/INSTALL.txt'].replace(b'x 89-151, y 216-255', b'x 89-151, y 196-255', 1)|Altimeter (face 250 x 270) has its knob area at x 89-151, y 216-255|panel"
  "gauge line misspelt|m['$top/INSTALL.txt'] = m['$top/INSTALL.txt'].replace(b'=Orvane!Altimeter,  ', b'=Orvane!Altimeters, ', 1)|Orvane!Altimeters is not a gauge|panel"
  "range shown|m['$top/README.txt'] = m['$top/README.txt'].replace(b'0 to 160 mph', b'0 to 180 mph', 1)|README.txt: Airspeed shows|panel"
  "copyright line|m['$top/LICENSE.txt'] = m['$top/LICENSE.txt'].replace(b'2026 The Orvane', b'2025 The Orvane', 1)|version record does not say|"
  "program not in the archive|m['$top/GAUGES.html'] = m['$top/GAUGES.html'].replace(b'<h1>', b'<h1>orvane-panel describe ', 1)|GAUGES.html:|"
)
for row in "${checks[@]}"; do
  IFS='|' read -r name code says with <<<"$row"
  tamper "tampered" "$code"
  extra=()
  [[ "$with" == panel ]] && extra=(--panel "$panel")
  if python3 "$root/tests/release/check_archive.py" "$work/tampered.zip" "${extra[@]}" >/dev/null 2>"$work/err"; then
    fail "archive check: $name: passed"
  elif ! grep -qF -- "$says" "$work/err"; then
    fail "archive check: $name: does not name '$says': $(cat "$work/err")"
  fi
done

if [[ $failures -ne 0 ]]; then
  echo "release test: $failures failed" >&2
  exit 1
fi
echo "release test: a clean tree releases the same bytes twice; every refusal names its cause"
