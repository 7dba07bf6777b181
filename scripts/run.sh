#!/usr/bin/env bash
# Builds Morvane and starts the editor on the X display, with an optional icon file.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/bootstrap.sh" run
build="$top/build/release"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMORVANE_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
exec "$build/morvane" "$@"
