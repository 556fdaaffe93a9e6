#!/usr/bin/env bash
# Installs Debian's public-domain clip art that tools/clipart imports pictures from. The app itself
# never needs it, so tools/install-deps.sh leaves it out.
set -euo pipefail

package=openclipart-svg
dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' && exit 0

echo "Installing: $package"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "$package"
