#!/usr/bin/env bash
# Orvane Windows checks: the host services Orvane.gau's code calls, read from its machine
# code. Every indirect call or jump goes either through the service table the host writes
# into ImportTable (+4), at an offset of a service the module's sources call by name, or
# through the library's import address table, or through a jump table; and the offsets
# called are exactly those services' offsets in frame/record_layout.def, each of which a
# module built for the simulator is seen to call for the same service.
#
# USAGE
#   bash tests/win/service-calls.sh <Orvane.gau> <source root>
#   OBJDUMP=<objdump>   another objdump (default: i686-w64-mingw32-objdump)
set -euo pipefail

module="$1"
root="$2"
objdump="${OBJDUMP:-i686-w64-mingw32-objdump}"
def="$root/frame/record_layout.def"

fail() {
  echo "service-calls: $*" >&2
  exit 1
}

[[ -f "$module" ]] || fail "no module at $module"
[[ -f "$def" ]] || fail "no record layout at $def"

headers="$("$objdump" -p "$module")"
base=$(awk '$1 == "ImageBase" { print $2 }' <<<"$headers")
# The ImportTable export: its ordinal in the name table, then its address in the export table.
ordinal=$(awk '/\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
               on && $NF == "ImportTable" { gsub(/[\[\]]/, "", $1); gsub(/[\[\]]/, "", $2);
                                            print ($1 == "" ? $2 : $1); exit }' <<<"$headers")
import_rva=$(awk -v n="$ordinal" '/Export Address Table -- Ordinal Base/ { on = 1; next }
                                  on && /Export RVA/ { line = $0; sub(/^[ \t]*\[ */, "", line);
                                                       split(line, f, /[] ]+/);
                                                       if (f[1] + 0 == n + 0) { print $(NF - 2); exit } }' <<<"$headers")
read -r iat_rva iat_size < <(awk '/Import Address Table Directory/ { print $3, $4; exit }' <<<"$headers")
[[ -n "$base" && -n "$import_rva" && -n "$iat_rva" ]] ||
  fail "cannot find the image base, the ImportTable export or the import address table"

# The services the module's sources call by name, with their offsets and evidence in the def.
mapfile -t called < <(grep -ohE 'panels\(\)->[a-z_0-9]+' "$root"/frame/*.h | sed 's/.*->//' | sort -u)
[[ ${#called[@]} -gt 0 ]] || fail "the module's sources call no service by name"
expected=()
for name in "${called[@]}"; do
  row=$(grep -E "^ORVANE_SERVICE\($name," "$def" || true)
  [[ -n "$row" ]] || fail "$name has no row in the record layout"
  offset=$(sed -E 's/^ORVANE_SERVICE\([a-z_0-9]+, (0x[0-9A-Fa-f]+),.*/\1/' <<<"$row")
  grep -qE ', "seen: ' <<<"$row" || fail "$name (+$offset): no module built for the simulator is seen to call it"
  expected+=("$(printf '0x%x' "$offset")")
done
mapfile -t expected < <(printf '%s\n' "${expected[@]}" | sort -u -g)

"$objdump" -d "$module" | awk \
  -v panels="$(printf '0x%x' $((0x$base + 0x$import_rva + 4)))" \
  -v iat_from=$((0x$base + 0x$iat_rva)) -v iat_to=$((0x$base + 0x$iat_rva + 0x$iat_size)) \
  -v expected="${expected[*]}" '
function hexval(text,    i, c, v) {
  text = tolower(text); sub(/^0x/, "", text); v = 0
  for (i = 1; i <= length(text); ++i) { c = index("0123456789abcdef", substr(text, i, 1)); v = v * 16 + c - 1 }
  return v
}
function in_iat(text) { v = hexval(text); return v >= iat_from && v < iat_to }
function bad(why) { print "service-calls: " $1 " " why ": " mnemonic " " operands > "/dev/stderr"; failed = 1 }
BEGIN {
  n = split(expected, list, " ")
  for (i = 1; i <= n; ++i) want[list[i]] = 1
}
# Instruction lines: "address:<tab>bytes<tab>mnemonic operands".
NF >= 2 && $1 ~ /^[0-9a-f]+:$/ {
  split($0, part, "\t")
  if (part[3] == "") next
  text = part[3]; sub(/[ \t]+$/, "", text)
  mnemonic = text; sub(/ .*/, "", mnemonic)
  operands = text; sub(/^[^ ]+ */, "", operands)
  if (mnemonic == "call" || mnemonic == "jmp") {
    if (operands ~ /^\*0x[0-9a-f]+\(%e[a-z][a-z]\)$/) {
      disp = operands; sub(/^\*/, "", disp); sub(/\(.*/, "", disp)
      reg = operands; sub(/.*\(/, "", reg); sub(/\).*/, "", reg)
      if (source[reg] != panels) bad("calls through a pointer that is not the service table")
      else { offset = sprintf("0x%x", hexval(disp)); calls[offset]++
             if (!(offset in want)) bad("calls the service at +" offset ", which the module does not use") }
    } else if (operands ~ /^\*%e[a-z][a-z]$/) {
      reg = substr(operands, 2)
      if (!(source[reg] ~ /^0x/ && in_iat(source[reg]))) bad("calls through a register not loaded from an import")
    } else if (operands ~ /^\*0x[0-9a-f]+$/) {
      if (!in_iat(substr(operands, 2))) bad("calls through an address outside the import table")
    } else if (mnemonic == "jmp" && operands ~ /^\*0x[0-9a-f]+\(,%e[a-z][a-z],4\)$/) {
      # a jump table of a switch
    } else if (operands ~ /^\*/) {
      bad("makes an indirect call this check cannot follow")
    }
    if (mnemonic == "call") { source["%eax"] = ""; source["%ecx"] = ""; source["%edx"] = "" }
    next
  }
  # What each register was last loaded from: an absolute address, or something else. A pop
  # restores a saved value on the way out; the code after it belongs to another path
  # of the same routine, on which the register still holds what was loaded.
  dest = operands; sub(/.*,/, "", dest)
  if (dest ~ /^%e[a-z][a-z]$/ && mnemonic != "pop") {
    if (mnemonic == "mov" && operands ~ /^0x[0-9a-f]+,%e[a-z][a-z]$/) { src = operands; sub(/,.*/, "", src); source[dest] = src }
    else source[dest] = ""
  }
}
END {
  for (offset in want) if (!(offset in calls)) { print "service-calls: the service at +" offset " is never called" > "/dev/stderr"; failed = 1 }
  if (failed) exit 1
  line = ""
  for (i = 1; i <= n; ++i) line = line " +" list[i] " x" calls[list[i]]
  print "service calls:" line
}' || fail "Orvane.gau calls a service it should not, or misses one"
