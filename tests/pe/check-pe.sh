#!/usr/bin/env bash
# Orvane PE image: what a loader and an attacker see of Orvane.gau, read with the cross
# objdump, as one table of checks. Runs in the Windows tree's tests.
#
# USAGE
#   bash tests/pe/check-pe.sh <Orvane.gau>
#   Prints one line per failed check, then "N passed, M failed"; exits 1 on any failure.
#   objdump prints the header time stamp in local time: it runs with TZ=UTC, so that the
#   zero stamp reads as 1970-01-01 00:00:00 whatever the machine's time zone.
set -uo pipefail

image="${1:?usage: check-pe.sh <Orvane.gau>}"
objdump=i686-w64-mingw32-objdump

# DLL!function pairs the module may import. The hour meter's floating-point remainder
# comes from the C runtime; nothing else is needed by plain data and small routines.
allowed_imports=(
  "msvcrt.dll!fmod"
)

if ! private="$(TZ=UTC "$objdump" -p "$image" 2>&1)" ||
  ! sections="$(TZ=UTC "$objdump" -h "$image" 2>&1)"; then
  echo "FAIL objdump cannot read $image"
  echo "0 passed, 1 failed"
  exit 1
fi

# Each check prints what it found when it fails, and returns 1.

# A data directory entry: "Entry <n> <rva> <size> <name>"; its size, in hex.
directory_size() { awk -v n="$1" '$1=="Entry" && $2==n {print $4; exit}' <<<"$private"; }
# The names of the imported DLLs, one a line.
imported_dlls() { sed -n 's/^\tDLL Name: //p' <<<"$private"; }

exports_exactly_the_two() {
  local exports
  exports="$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$private" |
    sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p')"
  [[ "$exports" == $'ImportTable\nLinkage' ]] || { echo "${exports//$'\n'/ }"; return 1; }
}
imports_only_kernel32_and_msvcrt() {
  local bad
  bad="$(imported_dlls | grep -v -i -x -e KERNEL32.dll -e msvcrt.dll | grep . || true)"
  [[ -z "$bad" ]] || { echo "${bad//$'\n'/ }"; return 1; }
}
imports_only_named_functions() {
  # Each "DLL Name:" line opens a DLL; its functions follow as "vma hint name".
  local imports import allowed known unnamed=""
  imports="$(awk '/^\tDLL Name: /{dll=$3; next}
                 dll!="" && /^\t[0-9a-f]+\t +[0-9]+ +[^ ]+$/ {print dll "!" $3; next}
                 /^$/{dll=""}' <<<"$private")"
  while IFS= read -r import; do
    [[ -z "$import" ]] && continue
    known=0
    for allowed in "${allowed_imports[@]}"; do
      [[ "${import,,}" == "${allowed,,}" ]] && known=1
    done
    [[ $known -eq 1 ]] || unnamed+=" $import"
  done <<<"$imports"
  [[ -z "$unnamed" ]] || { echo "${unnamed# }"; return 1; }
}
has_dynamic_base() { grep -q -x $'\t*DYNAMIC_BASE' <<<"$private"; }
has_nx_compat() { grep -q -x $'\t*NX_COMPAT' <<<"$private"; }
has_reloc_section() { grep -q -E '^ +[0-9]+ \.reloc ' <<<"$sections"; }
has_base_relocation_table() {
  local size
  size="$(directory_size 5)"
  [[ -n "$size" && "$size" != 00000000 ]]
}
no_tls_directory() {
  local size
  size="$(directory_size 9)"
  [[ "$size" == 00000000 ]] || { echo "size ${size:-unknown}"; return 1; }
}
no_debug_directory() { grep -q -E '^Entry 6 00000000 00000000 Debug Directory' <<<"$private"; }
no_writable_code_section() {
  # objdump shows CODE for an executable section and READONLY unless it is writable, so
  # CODE without READONLY is a section both writable and executable.
  local wx
  wx="$(awk '/^ +[0-9]+ /{name=$2; next} name!="" && /CODE/ && !/READONLY/{print name} {name=""}' <<<"$sections")"
  [[ -z "$wx" ]] || { echo "${wx//$'\n'/ }"; return 1; }
}
header_timestamp_zero() { grep -q -E '^Time/Date[[:space:]]+Thu Jan  1 00:00:00 1970' <<<"$private"; }
export_timestamp_zero() { grep -q -E '^Time/Date stamp[[:space:]]+0$' <<<"$private"; }
entry_point_returns_one() {
  # The entry point's code: the first eight bytes at ImageBase + AddressOfEntryPoint.
  local base entry start code
  base="$(awk '$1=="ImageBase" {print $2}' <<<"$private")"
  entry="$(awk '$1=="AddressOfEntryPoint" {print $2}' <<<"$private")"
  [[ -n "$base" && -n "$entry" ]] || { echo "no ImageBase or AddressOfEntryPoint"; return 1; }
  start=$((16#$base + 16#$entry))
  code="$("$objdump" -d --start-address="$start" --stop-address="$((start + 8))" "$image" |
    awk -F'\t' '/^ *[0-9a-f]+:\t/{print $2}' | tr -s ' \n' ' ' | sed 's/ *$//')"
  [[ "$code" == "b8 01 00 00 00 c2 0c 00" ]] || { echo "code: ${code:-none}"; return 1; }
}

# check                            what its failure means
checks=(
  "exports_exactly_the_two          exports other than exactly ImportTable and Linkage"
  "imports_only_kernel32_and_msvcrt imports from other libraries"
  "imports_only_named_functions     imported functions not named in this check"
  "has_dynamic_base                 DllCharacteristics lacks DYNAMIC_BASE"
  "has_nx_compat                    DllCharacteristics lacks NX_COMPAT"
  "has_reloc_section                no .reloc section"
  "has_base_relocation_table        no base relocation table"
  "no_tls_directory                 a TLS directory: TLS callbacks may run"
  "no_debug_directory               a debug directory"
  "no_writable_code_section         sections both writable and executable"
  "header_timestamp_zero            a PE header time stamp other than 0"
  "export_timestamp_zero            an export directory time stamp other than 0"
  "entry_point_returns_one          the entry point does more than return 1"
)

passed=0
failed=0
for row in "${checks[@]}"; do
  check="${row%% *}"
  meaning="$(sed 's/^[^ ]* *//' <<<"$row")"
  if found="$("$check")"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL $meaning${found:+: $found}"
  fi
done
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
