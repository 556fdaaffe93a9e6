#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when some are missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libspng-dev libpng-dev libturbojpeg0-dev zlib1g-dev
  nlohmann-json3-dev libcurl4-openssl-dev
  libfreetype-dev libharfbuzz-dev fonts-noto-core fonts-material-design-icons-iconfont
  libtweeny-dev libnotify-dev
  librsvg2-dev libcairo2-dev libxml2-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  time clang-format ccache poppler-utils
  dbus-daemon dunst xvfb xauth
)

# make fuzz also needs clang and its sanitizer runtimes.
[ "${1:-}" = "fuzz" ] && packages+=(clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
