#!/usr/bin/env bash
# Orvane third-party sources for the page: the Debian source packages of the libraries that
# the page compiles into WebAssembly itself (libmspack reads other makers' cabinets, pugixml
# their XML gauges). On Linux the build links Debian's own builds of the same libraries; the
# browser cannot, so their sources come from Debian's registry, checked by apt against the
# registry's signed index, unpacked with Debian's patches applied.
#
# USAGE
#   bash scripts/third-party.sh           (scripts/web.sh runs it; does nothing when done)
#   Unpacks into build/third_party/<package>/; apt's own state for this stays in
#   build/third_party/apt/, so nothing of the system's apt setup is read or changed but its
#   keyring. Needs the network to Debian's registry the first time only.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build/third_party"
packages=(libmspack pugixml)

done_all=1
for p in "${packages[@]}"; do [[ -f "$out/$p/.unpacked" ]] || done_all=0; done
[[ $done_all -eq 1 ]] && exit 0

if ! command -v dpkg-source >/dev/null; then
  echo "third-party: no dpkg-source on PATH (Debian package dpkg-dev)" >&2
  exit 2
fi
suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
apt_dir="$out/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources"
cat > "$apt_dir/sources/debian-src.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o Debug::NoLocking=1 -o APT::Sandbox::User=root -q)
echo "third-party: fetching ${packages[*]} from Debian's registry ($suite)"
apt-get "${apt_opts[@]}" update >/dev/null
for p in "${packages[@]}"; do
  [[ -f "$out/$p/.unpacked" ]] && continue
  work="$out/$p.download"
  rm -rf "$work" "$out/$p"
  mkdir -p "$work"
  (cd "$work" && apt-get "${apt_opts[@]}" source --download-only "$p" >/dev/null)
  dsc="$(ls "$work"/*.dsc | head -n 1)"
  dpkg-source --no-check -x "$dsc" "$out/$p" >/dev/null
  rm -rf "$work"
  touch "$out/$p/.unpacked"
  echo "third-party: $p in build/third_party/$p"
done
