#!/usr/bin/env bash
# Orvane formatting: runs clang-format, with the checked-in .clang-format style, on the
# tracked C and C++ files only (never on Markdown, scripts or any other file).
#
# USAGE
#   bash scripts/format.sh           rewrite the files in place
#   bash scripts/format.sh --check   change nothing; list every file that is not formatted
#                                    and exit 1 when there is one
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

mode=fix
case "${1-}" in
  "") ;;
  --check) mode=check ;;
  -h | --help)
    sed -n '2,8p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
  *)
    echo "format.sh: unknown option '$1' (use --check, or no option)" >&2
    exit 2
    ;;
esac
[ $# -le 1 ] || { echo "format.sh: one option at most" >&2; exit 2; }

command -v clang-format >/dev/null || { echo "format.sh: clang-format is not installed" >&2; exit 2; }

files=()
while IFS= read -r -d '' file; do files+=("$file"); done < <(git ls-files -z -- '*.c' '*.cpp' '*.h')
[ ${#files[@]} -gt 0 ] || exit 0

if [ "$mode" = fix ]; then
  clang-format -i --style=file -- "${files[@]}"
  exit 0
fi

# One clang-format call over every file; it names each place that differs as
# "<file>:<line>:<column>: error: code should be clang-formatted".
if report="$(clang-format --dry-run -Werror --style=file -- "${files[@]}" 2>&1)"; then
  exit 0
fi
listed="$(sed -n 's/^\(.*\):[0-9][0-9]*:[0-9][0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$report" | sort -u)"
if [[ -z "$listed" ]]; then
  # clang-format failed for another reason (a file it cannot read): show why.
  echo "$report" >&2
  exit 2
fi
sed 's/^/not formatted: /' <<<"$listed"
exit 1
