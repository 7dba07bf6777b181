#!/usr/bin/env bash
# Installs the Debian packages that building and running Morvane need ("run"), or those
# and what testing needs too ("test", the default).
# Quick and silent when everything is already there.
set -euo pipefail

# What building and running the editor need (scripts/run.sh asks for these only) ...
run_packages=(
  g++ make cmake pkg-config git ca-certificates
  libfreetype-dev libfontconfig-dev libpng-dev libx11-dev libxext-dev libxfixes-dev
  fonts-wine fonts-liberation fontconfig
)
# ... and what the tests, benchmarks and fuzzing add (scripts/test.sh, the default).
test_packages=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xkb-data x11-xkb-utils xfonts-base openbox icewm xfwm4 dbus-daemon xdotool xclip x11-utils
  x11-xserver-utils wmctrl
  desktop-file-utils appstream
  icoutils imagemagick python3 python3-pil
  clang libclang-rt-14-dev
)
case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them as root with:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  echo "or through sudo with:" >&2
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
