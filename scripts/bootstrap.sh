#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Morvane need.
# Quick and silent when everything is already there.
set -euo pipefail

packages=(
  g++ make cmake pkg-config git ca-certificates
  libfreetype-dev libpng-dev libx11-dev libxext-dev libxfixes-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wine fonts-liberation fontconfig
  xvfb xauth xkb-data x11-xkb-utils xfonts-base openbox xdotool xclip x11-utils x11-xserver-utils wmctrl
  desktop-file-utils appstream
  icoutils imagemagick python3 python3-pil
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
# Build the font cache now: otherwise the first window manager started by the tests builds
# it, and takes seconds before it frames a window.
command -v fc-cache >/dev/null && fc-cache >/dev/null 2>&1 || true
