#!/usr/bin/env bash
# Builds the editor and its help file (nothing else) and starts it on the X display, with an
# optional icon file.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/bootstrap.sh" run
build="$top/build/release"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMORVANE_TESTS=OFF -DMORVANE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target morvane morvane_help
exec "$build/morvane" "$@"
