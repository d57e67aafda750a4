#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Vortan need, or those of
# another list given as the argument (scripts/windows-packages.txt for the Windows build).
# Non-interactive and safe to run again; needs root (or sudo).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
apt_get() { $sudo apt-get -o DPkg::Lock::Timeout=600 "$@"; }
mapfile -t packages < <(grep -v -E '^\s*(#|$)' "${1:-$here/debian-packages.txt}")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  apt_get update -q
  apt_get install -y -q --no-install-recommends "${missing[@]}"
fi
