#!/usr/bin/env bash
# Installs the Debian packages that building and running Morvane need ("run"), what the
# web page needs ("web": scripts/web.sh), what building and checking its Debian package
# needs ("package": scripts/package.sh), or all of those but the package's and what testing
# needs too ("test", the default).
# Quick and silent when everything is already there.
set -euo pipefail

# What building and running the editor need (scripts/run.sh asks for these only) ...
run_packages=(
  g++ make cmake pkg-config git ca-certificates
  libfreetype-dev libfontconfig-dev libpng-dev libdeflate-dev libx11-dev libxext-dev libxfixes-dev libxrender-dev
  # ... the archives those libraries need in turn, for -DMORVANE_STATIC_LIBS=ON (scripts/run.sh)
  libxcb1-dev libxau-dev libxdmcp-dev libexpat1-dev libbrotli-dev zlib1g-dev
  fonts-wine fonts-liberation fonts-unifont fontconfig
)
# ... and what the tests, benchmarks and fuzzing add (scripts/test.sh, the default).
test_packages=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xkb-data x11-xkb-utils xfonts-base openbox icewm xfwm4 dbus-daemon xdotool xclip x11-utils
  x11-xserver-utils wmctrl
  desktop-file-utils appstream xdg-utils
  icoutils imagemagick python3 python3-pil
  clang libclang-rt-14-dev
)
# ... what building the web page needs (scripts/web.sh): Emscripten, and Debian's source
# packages of the libraries, which apt-get source fetches and dpkg-source unpacks; and the
# browser and Node.js its tests run in.
web_packages=(emscripten dpkg-dev fonts-wine fonts-unifont cmake python3)
web_test_packages=(chromium nodejs)
# ... and what scripts/package.sh and scripts/package_test.sh add.
package_packages=(dpkg-dev debhelper fakeroot lintian debootstrap)
case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  web) packages=("${web_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}") ;;
  *) echo "usage: $0 [run|test|web|package]" >&2; exit 2 ;;
esac

# apt-get source needs the source archive beside the binary one: a deb-src entry for each
# Debian archive apt already uses, added once.
source_list=/etc/apt/sources.list.d/morvane-deb-src.sources
need_sources=0
if [ "${1:-test}" != run ] && [ "${1:-test}" != package ] && ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  need_sources=1
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
# npm comes with Node.js from some archives and as a package of its own from Debian's.
if [[ " ${packages[*]} " == *" nodejs "* ]] && ! command -v npm >/dev/null; then missing+=(npm); fi
[ ${#missing[@]} -eq 0 ] && [ "$need_sources" = 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  if [ "$need_sources" = 1 ]; then
    echo "apt has no source archive (deb-src) for apt-get source; as root, run $0 ${1:-test} to add one" >&2
    [ ${#missing[@]} -eq 0 ] && exit 1
  fi
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them as root with:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  echo "or through sudo with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if [ "$need_sources" = 1 ]; then
  # The same archives, suites and keys as the binary entries (deb822 or one-line lists).
  {
    for list in /etc/apt/sources.list.d/*.sources; do
      [ -f "$list" ] && [ "$list" != "$source_list" ] || continue
      sed -n '/^Types:.*\bdeb\b/,/^$/p' "$list" |
        sed 's/^Types:.*/Types: deb-src/'
      echo
    done
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$list" ] || continue
      sed -n 's/^deb \(\[[^]]*\] \)\?\(.*\)/\2/p' "$list" | while read -r uri suite components; do
        printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n\n' "$uri" "$suite" "$components"
      done
    done
  } | cat -s > "$source_list"
fi
apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# Build the font cache now: otherwise the first window manager started by the tests builds
# it, and takes seconds before it frames a window.
command -v fc-cache >/dev/null && fc-cache >/dev/null 2>&1 || true
