#!/usr/bin/env bash
# Orvane PE image: the check refuses a DLL built with each fault it looks for.
#
# USAGE
#   bash tests/pe/refuses-bad-image.sh <bad image>
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bad="${1:?usage: refuses-bad-image.sh <bad image>}"

if output="$(bash "$here/check-pe.sh" "$bad")"; then
  echo "the check passed a bad image:"
  echo "$output"
  exit 1
fi
missing=0
for expected in "sections both writable and executable: .wxtext" \
  "a TLS directory: TLS callbacks may run" \
  "DllCharacteristics lacks DYNAMIC_BASE" \
  "DllCharacteristics lacks NX_COMPAT" \
  "imports from other libraries: USER32.dll" \
  "imported functions not named in this check: KERNEL32.dll!GetTickCount USER32.dll!MessageBeep" \
  "the entry point does more than return 1"; do
  if ! grep -q -F "FAIL $expected" <<<"$output"; then
    echo "not reported: $expected"
    missing=1
  fi
done
if [[ $missing -ne 0 ]]; then
  echo "$output"
  exit 1
fi
echo "every fault of the bad image reported"
