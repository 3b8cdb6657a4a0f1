#!/usr/bin/env bash
# Orvane soak: the real Orvane.gau under Wine, loaded and freed many times in one process
# and run through many panel cycles of every gauge in its table, with a random flight
# state and random clicks, while the process's memory is watched (soak/). Not part of
# scripts/test.sh: a long run, for figures.
#
# USAGE
#   bash scripts/soak.sh [loads] [cycles] [seed]     (defaults 1000, 100000, 1)
#   Builds first (scripts/build.sh), then prints the soak's figures. Fails on a crash, a
#   broken contract or memory that grows after warm-up.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

loads="${1:-1000}"
cycles="${2:-100000}"
seed="${3:-1}"
for count in "$loads" "$cycles" "$seed"; do
  if [[ ! "$count" =~ ^[0-9]+$ ]]; then
    echo "soak: counts and seed must be whole numbers, not '$count'" >&2
    exit 2
  fi
done

source scripts/wine-env.sh
orvane_wine_env "$root/build/win32"
# Stop this prefix's Wine server on the way out; it belongs to this run.
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

bash scripts/build.sh >/dev/null
bash tests/win/wine-prefix.sh "$root/build/win32"
started=$(date +%s)
wine build/win32/soak/orvane_soak.exe build/Orvane.gau "$loads" "$cycles" "$seed"
echo "soak: $(($(date +%s) - started)) s under Wine in all"
