#!/usr/bin/env bash
# Orvane previews: a picture of every instrument, of the whole panel by day and by night, and
# of the example panel configuration, drawn by the native build's orvane-panel.
#
# USAGE
#   bash scripts/previews.sh [OUTDIR]     default build/preview (scripts/build.sh calls it)
#   ORVANE_PANEL=path/to/orvane-panel bash scripts/previews.sh
#   ORVANE_EXAMPLE_CFG=path/to/panel.cfg     another example panel configuration
# The night pictures: panel-night.png and example-panel-night.png with the panel lights off,
# *-night-lit.png with them on.
# Every instrument is shown with the same flight state: a gentle climbing right turn at
# 100 knots, 3,500 feet, the engine at 2,300 rpm. scripts/gallery.sh keeps a copy of
# these pictures in docs/gallery/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
panel="${ORVANE_PANEL:-$root/build/native/host/orvane-panel}"
out="${1:-$root/build/preview}"
example="${ORVANE_EXAMPLE_CFG:-$root/examples/panel/panel.cfg}"

if [[ ! -x "$panel" ]]; then
  echo "previews: no orvane-panel at $panel (run scripts/build.sh first)" >&2
  exit 2
fi
mkdir -p "$out"

# The flight state, one --set for each variable whose preview value is not 0, from the
# rows of frame/variables.def (read as text; a row that does not read stops the script).
state=()
while IFS= read -r line; do
  [[ "$line" == ORVANE_VARIABLE\(* ]] || continue
  if [[ ! "$line" =~ ^ORVANE_VARIABLE\([0-9]+,\ [A-Z0-9_]+,\ \"([a-z0-9_]+)\",\ \"[^\"]*\",\ (-?[0-9.]+)\)$ ]]; then
    echo "previews: cannot read this row of frame/variables.def: $line" >&2
    exit 1
  fi
  [[ "${BASH_REMATCH[2]}" == 0 ]] || state+=(--set "${BASH_REMATCH[1]}=${BASH_REMATCH[2]}")
done <"$root/frame/variables.def"
if [[ ${#state[@]} -eq 0 ]]; then
  echo "previews: frame/variables.def gives no flight state" >&2
  exit 1
fi

# Gauge names and their picture files from the gauge table, for scripts. Read into a
# variable first: a failure of the list or of its reader stops the script here.
if ! listing="$("$panel" list --json | python3 -c '
import json, sys
for g in json.load(sys.stdin):
    print(g["name"] + "\t" + g["name"].lower().replace(" ", "-") + ".png")')"; then
  echo "previews: cannot read the gauge list from $panel list --json" >&2
  exit 1
fi
mapfile -t rows <<<"$listing"
if [[ -z "$listing" ]]; then
  echo "previews: $panel lists no gauge" >&2
  exit 1
fi

# Each instrument's own picture outlines the click areas on which its face draws no knob.
for row in "${rows[@]}"; do
  "$panel" render "${row%%$'\t'*}" "${state[@]}" --scale 1 --mark-areas -o "$out/${row#*$'\t'}" >/dev/null
done
"$panel" render --panel "${state[@]}" --scale 1 -o "$out/panel.png" >/dev/null
# By night twice: the panel lights off (what the pilot sees before switching them on),
# then on.
"$panel" render --panel "${state[@]}" --lights off --night --scale 1 -o "$out/panel-night.png" >/dev/null
"$panel" render --panel "${state[@]}" --lights on --night --scale 1 -o "$out/panel-night-lit.png" >/dev/null
"$panel" render --panel-cfg "$example" "${state[@]}" --scale 1 \
  -o "$out/example-panel.png" >/dev/null
"$panel" render --panel-cfg "$example" "${state[@]}" --lights off --night \
  --scale 1 -o "$out/example-panel-night.png" >/dev/null
"$panel" render --panel-cfg "$example" "${state[@]}" --lights on --night \
  --scale 1 -o "$out/example-panel-night-lit.png" >/dev/null
echo "previews: ${#rows[@]} instruments, the panel and the example panel in $out"
