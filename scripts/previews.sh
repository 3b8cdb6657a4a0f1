#!/usr/bin/env bash
# Orvane previews: a picture of every landed instrument, and of the whole panel by day and
# by night, drawn by the native build's orvane-panel into build/preview/*.png.
#
# USAGE
#   bash scripts/previews.sh          (after scripts/build.sh, which calls it at the end)
#   ORVANE_PANEL=path/to/orvane-panel bash scripts/previews.sh
# Every instrument is shown with the same flight state: a gentle climbing right turn at
# 100 knots, 3,500 feet, the engine at 2,300 rpm.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
panel="${ORVANE_PANEL:-$root/build/native/host/orvane-panel}"
out="$root/build/preview"

if [[ ! -x "$panel" ]]; then
  echo "previews: no orvane-panel at $panel (run scripts/build.sh first)" >&2
  exit 2
fi
mkdir -p "$out"

state=(
  --set airspeed=100 --set altitude=3500 --set pressure_setting=29.92
  --set pitch=5 --set bank=-15 --set gyro_heading=60 --set magnetic_heading=62
  --set turn_rate=580 --set turn_ball=0 --set vertical_speed=650
  --set engine_rpm=2300 --set engine_time=1234567 --set suction=5
  --set oil_temperature=12000 --set oil_pressure=14000 --set cht=350
  --set fuel_flow=9 --set ammeter=5
  --set left_tank_level=5000000 --set left_tank_capacity=26
  --set right_tank_level=7000000 --set right_tank_capacity=26
  --set vor1_obs=45 --set vor1_course_deviation=-40 --set vor1_glideslope_deviation=30
  --set vor1_tofrom=1 --set vor1_gs_flag=1
  --set clock_hour=10 --set clock_minute=8 --set clock_second=30
)

# One file name per gauge: its name in lower case, spaces as dashes.
file_name() { local n="${1,,}"; printf '%s.png' "${n// /-}"; }

# Gauge names from the table listing (header first; the name fills columns 8 to 29).
mapfile -t names < <("$panel" list | tail -n +2 | cut -c8-29 | sed 's/ *$//')

for name in "${names[@]}"; do
  "$panel" render "$name" "${state[@]}" --scale 1 -o "$out/$(file_name "$name")" >/dev/null
done
"$panel" render --panel "${state[@]}" --scale 1 -o "$out/panel.png" >/dev/null
"$panel" render --panel "${state[@]}" --lights on --night --scale 1 -o "$out/panel-night.png" >/dev/null
echo "previews: ${#names[@]} instruments and the panel in build/preview"
