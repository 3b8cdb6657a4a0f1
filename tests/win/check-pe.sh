#!/usr/bin/env bash
# Orvane Windows checks: Orvane.gau's PE image as the cross objdump reads it.
#
# USAGE
#   bash tests/win/check-pe.sh <Orvane.gau>
#   Exactly the exports ImportTable and Linkage; imports from KERNEL32.dll and
#   msvcrt.dll at most; DYNAMIC_BASE and NX_COMPAT; a relocation section; a zero
#   timestamp in the PE header and the export directory. Prints "N passed, M failed".
#   objdump prints the header time stamp in local time: it runs with TZ=UTC, so that
#   the zero stamp reads as 1970-01-01 00:00:00 whatever the machine's time zone.
set -uo pipefail

gau="${1:?usage: check-pe.sh <Orvane.gau>}"
objdump=i686-w64-mingw32-objdump
passed=0
failed=0

expect() { # expect <description> <command...>
  local what="$1"
  shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL $what"; fi
}

dump="$(TZ=UTC "$objdump" -p "$gau")" || { echo "objdump cannot read $gau"; echo "0 passed, 1 failed"; exit 1; }
headers="$(TZ=UTC "$objdump" -h "$gau")"

exports="$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p')"
imports="$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump")"

expect "exports are exactly ImportTable and Linkage (got: ${exports//$'\n'/ })" \
  test "$exports" = $'ImportTable\nLinkage'
expect "imports only KERNEL32.dll and msvcrt.dll (got: ${imports//$'\n'/ })" \
  bash -c '! grep -v -i -x -e KERNEL32.dll -e msvcrt.dll <<<"$1" | grep -q .' _ "$imports"
expect "DllCharacteristics has DYNAMIC_BASE" grep -q -x $'\t*DYNAMIC_BASE' <<<"$dump"
expect "DllCharacteristics has NX_COMPAT" grep -q -x $'\t*NX_COMPAT' <<<"$dump"
expect "a .reloc section" grep -q -E '^ +[0-9]+ \.reloc ' <<<"$headers"
expect "PE header timestamp is 0" grep -q -E '^Time/Date[[:space:]]+Thu Jan  1 00:00:00 1970' <<<"$dump"
expect "export directory timestamp is 0" grep -q -E '^Time/Date stamp[[:space:]]+0$' <<<"$dump"
expect "no debug directory" grep -q -E '^Entry 6 00000000 00000000 Debug Directory' <<<"$dump"

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
