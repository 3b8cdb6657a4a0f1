#!/usr/bin/env bash
# Orvane gallery: the pictures and pages committed with the sources, so that they show to
# anyone who opens the project, remade from the build.
#
# USAGE
#   bash scripts/gallery.sh           remake them (after scripts/build.sh), then commit
#   bash scripts/gallery.sh --check   fail, naming each file, when a committed one is no
#                                     longer what the build makes (a native test:
#                                     tree.gallery_current)
#   ORVANE_PANEL=<orvane-panel> ORVANE_ARTWORK=<orvane-artwork>   another tree's programs
#                                     (default: build/native's)
# What it makes:
#   docs/gallery/*.png               every instrument, the panel by day and by night (panel
#                                    lights off, then on: *-night-lit.png), the
#                                    example panel (scripts/previews.sh)
#   docs/gauges.md                   the gauge reference, orvane-panel describe --format md
#   docs/install.md, docs/release/INSTALL.txt, docs/release/README.txt
#                                    their gauge tables only (scripts/guide_tables.py): each
#                                    gauge's size, what it shows and the width it reads from,
#                                    and the example panel's places; the words around the
#                                    tables are the guides' own
#   docs/host-model.md               its record layout table only (scripts/layout_table.py),
#                                    from frame/record_layout.def
#   examples/panel/Orvane_Panel.bmp  the example panel's background, from the generator
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
panel="${ORVANE_PANEL:-build/native/host/orvane-panel}"
artwork="${ORVANE_ARTWORK:-build/native/artwork/orvane-artwork}"
check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  *) echo "gallery: unknown argument '$1' (--check or nothing)" >&2; exit 2 ;;
esac
for tool in "$panel" "$artwork"; do
  [[ -x "$tool" ]] || { echo "gallery: no $tool (run scripts/build.sh first)" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/docs/gallery" "$work/examples/panel"
"$artwork" --panel-background "$work/examples/panel/Orvane_Panel.bmp"
# The previews read the example's background beside its panel.cfg: the fresh one.
cp examples/panel/panel.cfg "$work/examples/panel/panel.cfg"
ORVANE_PANEL="$panel" ORVANE_EXAMPLE_CFG="$work/examples/panel/panel.cfg" bash scripts/previews.sh "$work/docs/gallery" >/dev/null
"$panel" describe --format md > "$work/docs/gauges.md"
guides=(docs/install.md docs/release/INSTALL.txt docs/release/README.txt)
mkdir -p "$work/docs/release"
for f in "${guides[@]}"; do cp "$f" "$work/$f"; done
"$panel" describe --format json > "$work/described.json"
"$artwork" --readable-widths > "$work/widths.txt"
(cd "$work" && python3 "$root/scripts/guide_tables.py" described.json widths.txt examples/panel/panel.cfg \
  install-md=docs/install.md install-txt=docs/release/INSTALL.txt readme-txt=docs/release/README.txt)

cp docs/host-model.md "$work/docs/host-model.md"
python3 scripts/layout_table.py frame/record_layout.def "$work/docs/host-model.md"

made=(examples/panel/Orvane_Panel.bmp docs/gauges.md "${guides[@]}" docs/host-model.md)
shopt -s nullglob
pictures=("$work"/docs/gallery/*.png)
shopt -u nullglob
if [[ ${#pictures[@]} -eq 0 ]]; then
  echo "gallery: the previews made no picture" >&2
  exit 1
fi
for f in "${pictures[@]}"; do made+=("docs/gallery/$(basename "$f")"); done

if [[ $check -eq 0 ]]; then
  rm -f docs/gallery/*.png
  for f in "${made[@]}"; do mkdir -p "$(dirname "$f")"; cp "$work/$f" "$f"; done
  echo "gallery: ${#made[@]} files remade; commit them"
  exit 0
fi
stale=0
for f in "${made[@]}"; do
  if ! cmp -s "$work/$f" "$f"; then echo "gallery: $f is not what the build makes" >&2; stale=1; fi
done
for f in docs/gallery/*.png; do
  [[ -f "$work/$f" ]] || { echo "gallery: $f is no longer made by the build" >&2; stale=1; }
done
if [[ $stale -ne 0 ]]; then
  echo "gallery: run 'bash scripts/gallery.sh' and commit the result" >&2
  exit 1
fi
echo "gallery: ${#made[@]} committed files are current"
