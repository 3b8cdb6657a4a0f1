#!/usr/bin/env bash
# Orvane Windows checks: make the Wine prefix the checks run in, once.
#
# USAGE
#   bash tests/win/wine-prefix.sh <prefix folder>
#   A prefix that is already complete is left alone. No Mono or Gecko is installed,
#   and nothing of Wine's is shown or asked.
set -euo pipefail

if [[ $# -ne 1 || "$1" != /* ]]; then
  echo "usage: wine-prefix.sh <absolute prefix folder>" >&2
  exit 2
fi
export WINEPREFIX="$1"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

if [[ -f "$WINEPREFIX/system.reg" && -f "$WINEPREFIX/.orvane-ready" ]]; then
  exit 0
fi
mkdir -p "$WINEPREFIX"
echo "Creating Wine prefix $WINEPREFIX (once; this takes a while)"
wineboot -i </dev/null
wineserver -w
touch "$WINEPREFIX/.orvane-ready"
echo "Wine prefix ready"
