#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer, then runs one: scripts/fuzz.sh TARGET [SECONDS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/bootstrap.sh"
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS]}
seconds=${2:-600}
build="$top/build/fuzz"
CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_FUZZ=ON \
  -DMORVANE_TESTS=OFF -DMORVANE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "$target"
corpus="$build/corpus-$target"
mkdir -p "$corpus"
seeds="$top/fuzz/seeds/$target"
[ -d "$seeds" ] || seeds=
"$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 "$corpus" $seeds
