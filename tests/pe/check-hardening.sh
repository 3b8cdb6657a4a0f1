#!/usr/bin/env bash
# Orvane PE hardening: what a loader and an attacker see of Orvane.gau, read with the
# cross objdump. Runs in the Windows tree's tests.
#
# USAGE
#   bash tests/pe/check-hardening.sh <Orvane.gau>
#   - no section both writable and executable;
#   - a base relocation table (the image can move), DYNAMIC_BASE and NX_COMPAT set;
#   - imports from KERNEL32.dll and msvcrt.dll at most, and only the functions named in
#     allowed_imports below (a new import has to be named there, with its reason);
#   - no TLS directory, so no TLS callback runs before or beside the entry point;
#   - the entry point does no work: its code is exactly "mov eax, 1; ret 0xc".
#   Prints one line per failed check, then "N passed, M failed"; exits 1 on any failure.
set -uo pipefail

image="${1:?usage: check-hardening.sh <Orvane.gau>}"
objdump=i686-w64-mingw32-objdump

# DLL!function pairs the module may import. The hour meter's floating-point remainder
# comes from the C runtime; nothing else is needed by plain data and small routines.
allowed_imports=(
  "msvcrt.dll!fmod"
)

passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAIL $*"; }

if ! private="$("$objdump" -p "$image" 2>&1)" || ! sections="$("$objdump" -h "$image" 2>&1)"; then
  echo "FAIL objdump cannot read $image"
  echo "0 passed, 1 failed"
  exit 1
fi

# Sections: objdump shows CODE for an executable section and READONLY unless it is
# writable, so CODE without READONLY is a section both writable and executable.
wx="$(awk '/^ +[0-9]+ /{name=$2; next} name!="" && /CODE/ && !/READONLY/{print name} {name=""}' <<<"$sections")"
if [[ -z "$wx" ]]; then pass; else fail "sections both writable and executable: ${wx//$'\n'/ }"; fi

# A data directory entry: "Entry <n> <rva> <size> <name>"; its size, in hex.
directory_size() { awk -v n="$1" '$1=="Entry" && $2==n {print $4; exit}' <<<"$private"; }
reloc_size="$(directory_size 5)"
if [[ -n "$reloc_size" && "$reloc_size" != 00000000 ]]; then pass; else fail "no base relocation table"; fi
tls_size="$(directory_size 9)"
if [[ "$tls_size" == 00000000 ]]; then pass; else fail "a TLS directory (size ${tls_size:-unknown}): TLS callbacks may run"; fi

for flag in DYNAMIC_BASE NX_COMPAT; do
  if grep -q -x $'\t*'"$flag" <<<"$private"; then pass; else fail "DllCharacteristics lacks $flag"; fi
done

# Imports: each "DLL Name:" line opens a DLL; its functions follow as "vma hint name".
imports="$(awk '/^\tDLL Name: /{dll=$3; next}
               dll!="" && /^\t[0-9a-f]+\t +[0-9]+ +[^ ]+$/ {print dll "!" $3; next}
               /^$/{dll=""}' <<<"$private")"
dlls="$(sed -n 's/^\tDLL Name: //p' <<<"$private")"
bad_dlls="$(grep -v -i -x -e KERNEL32.dll -e msvcrt.dll <<<"$dlls" | grep . || true)"
if [[ -z "$bad_dlls" ]]; then pass; else fail "imports from other libraries: ${bad_dlls//$'\n'/ }"; fi
unnamed=""
while IFS= read -r import; do
  [[ -z "$import" ]] && continue
  known=0
  for allowed in "${allowed_imports[@]}"; do
    [[ "${import,,}" == "${allowed,,}" ]] && known=1
  done
  [[ $known -eq 1 ]] || unnamed+=" $import"
done <<<"$imports"
if [[ -z "$unnamed" ]]; then pass; else fail "imported functions not named in this check:$unnamed"; fi

# The entry point's code: the first eight bytes at ImageBase + AddressOfEntryPoint.
base="$(awk '$1=="ImageBase" {print $2}' <<<"$private")"
entry="$(awk '$1=="AddressOfEntryPoint" {print $2}' <<<"$private")"
if [[ -z "$base" || -z "$entry" ]]; then
  fail "no ImageBase or AddressOfEntryPoint in the PE header"
else
  start=$((16#$base + 16#$entry))
  code="$("$objdump" -d --start-address="$start" --stop-address="$((start + 8))" "$image" |
    awk -F'\t' '/^ *[0-9a-f]+:\t/{print $2}' | tr -s ' \n' ' ' | sed 's/ *$//')"
  if [[ "$code" == "b8 01 00 00 00 c2 0c 00" ]]; then
    pass
  else
    fail "the entry point does more than return 1 (code: ${code:-none})"
  fi
fi

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
