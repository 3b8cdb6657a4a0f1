#!/usr/bin/env bash
# Orvane Windows checks: make the Wine prefix the checks run in, once.
#
# USAGE
#   bash tests/win/wine-prefix.sh <Windows build folder>
#   The prefix and the rest of the environment are those of cmake/wine.env. A prefix
#   that is already complete is left alone. No Mono or Gecko is installed, and nothing
#   of Wine's is shown or asked.
set -euo pipefail

if [[ $# -ne 1 || "$1" != /* ]]; then
  echo "usage: wine-prefix.sh <absolute Windows build folder>" >&2
  exit 2
fi
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/wine-env.sh"
orvane_wine_env "$1"

if [[ -f "$WINEPREFIX/system.reg" && -f "$WINEPREFIX/.orvane-ready" ]]; then
  exit 0
fi
mkdir -p "$WINEPREFIX"
echo "Creating Wine prefix $WINEPREFIX (once; this takes a while)"
wineboot -i </dev/null
wineserver -w
touch "$WINEPREFIX/.orvane-ready"
echo "Wine prefix ready"
