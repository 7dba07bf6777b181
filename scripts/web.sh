#!/usr/bin/env bash
# Builds the editor as a web page into one static folder, build/web/page (index.html,
# morvane.js, morvane.wasm, morvane.data and the licences), and serves it on localhost.
#
#   scripts/web.sh [--build-only] [PORT]     # default port 8080
#
# The libraries the program uses (zlib, libpng, libdeflate, FreeType) are built for the web from
# Debian's source packages, fetched once with apt-get source into build/web-sources.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
serve=1
port=8080
for arg in "$@"; do
  case "$arg" in
    --build-only) serve=0 ;;
    [0-9]*) port=$arg ;;
    *) echo "usage: $0 [--build-only] [PORT]" >&2; exit 2 ;;
  esac
done
"$top/scripts/bootstrap.sh" web

# Debian's emscripten runs its tools with the machine's node, which must find the
# JavaScript packages Debian installs for it.
export NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}
# Emscripten keeps its system libraries in a cache, which Debian ships built under
# /usr/share (root's): the build folder's own cache leads there, so that any user can build
# and Emscripten's lock file lies in a folder of the user's.
export EM_CACHE="$top/build/web-cache"
if [ ! -e "$EM_CACHE/sysroot" ]; then
  mkdir -p "$EM_CACHE"
  ln -sfn /usr/share/emscripten/cache/sysroot "$EM_CACHE/sysroot"
  cp /usr/share/emscripten/cache/sysroot_install.stamp "$EM_CACHE/"
fi

sources="$top/build/web-sources"
mkdir -p "$sources"
for package in zlib libpng1.6 libdeflate freetype; do
  if ! ls -d "$sources/$package"-*/ >/dev/null 2>&1; then
    (cd "$sources" && apt-get source -qq "$package" >/dev/null 2>&1) || {
      echo "$0: apt-get source $package failed: the Debian source archive must be in apt's sources (scripts/bootstrap.sh web adds it, as root)" >&2
      exit 1
    }
  fi
done

build="$top/build/web"
emcmake cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMORVANE_TESTS=OFF -DMORVANE_BENCH=OFF \
  -DMORVANE_WEB_SOURCES="$sources" >/dev/null
cmake --build "$build" -j "$(nproc)"
echo "The page is in $build/page"
[ "$serve" = 1 ] || exit 0
echo "Serving it on http://localhost:$port/ (Ctrl+C ends)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$build/page" "$port"
