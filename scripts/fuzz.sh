#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer, then runs one:
#   scripts/fuzz.sh TARGET [SECONDS] [WORKERS]
# WORKERS (default 1) processes fuzz side by side, sharing the corpus in build/fuzz.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/bootstrap.sh"
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS] [WORKERS]}
seconds=${2:-600}
workers=${3:-1}
build="$top/build/fuzz"
CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_FUZZ=ON \
  -DMORVANE_TESTS=OFF -DMORVANE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "$target"
corpus="$build/corpus-$target"
mkdir -p "$corpus"
seeds=()
[ -d "$top/fuzz/seeds/$target" ] && seeds=("$top/fuzz/seeds/$target")
fork=()
[ "$workers" -gt 1 ] && fork=(-fork="$workers")
"$build/fuzz/$target" "${fork[@]}" -max_total_time="$seconds" -print_final_stats=1 "$corpus" "${seeds[@]}"
