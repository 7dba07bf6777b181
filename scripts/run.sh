#!/usr/bin/env bash
# Builds the editor and its help file (nothing else) and starts it on the X display, with an
# optional icon file. The X, FreeType, fontconfig and PNG libraries are linked in
# (MORVANE_STATIC_LIBS), which makes its window appear sooner and take less memory.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/bootstrap.sh" run
build="$top/build/release"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMORVANE_TESTS=OFF -DMORVANE_BENCH=OFF -DMORVANE_STATIC_LIBS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target morvane morvane_help
exec "$build/morvane" "$@"
