# Orvane's Wine environment for the scripts, read from cmake/wine.env, where it is stated
# once (the Windows checks and the host's Wine runner read the same file).
#
# USAGE
#   source scripts/wine-env.sh
#   orvane_wine_env <windows build folder>   exports every variable of cmake/wine.env,
#                                            WINEPREFIX inside the given folder
orvane_wine_env() {
  local windows_build="${1:?usage: orvane_wine_env <windows build folder>}"
  local env_file line name value
  env_file="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/cmake/wine.env"
  while IFS= read -r line || [[ -n "$line" ]]; do
    [[ -z "$line" || "$line" == \#* ]] && continue
    name="${line%%=*}"
    value="${line#*=}"
    if [[ "$name" == "$line" || -z "$name" ]]; then
      echo "wine-env: not NAME=VALUE in $env_file: '$line'" >&2
      return 1
    fi
    [[ "$name" == WINEPREFIX ]] && value="$windows_build/$value"
    export "$name=$value"
  done <"$env_file"
}
