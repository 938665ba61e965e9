#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -eu
packages=(
  g++ clang clang-format cmake ninja-build make pkg-config
  libsdl2-dev libpng-dev libgif-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth imagemagick
  libgl1-mesa-dri  # the window tests draw through the GL drivers most desktops have
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
