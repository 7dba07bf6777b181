#!/usr/bin/env bash
# The full run of the seeded random sessions: builds with the sanitizers, then runs seeds
# until the script lines that ran reach EVENTS in total, WORKERS seeds side by side:
#   scripts/random.sh [EVENTS] [EVENTS_PER_SEED] [WORKERS] [FIRST_SEED]
# A failing seed is named with its folder; rerun it alone with
#   MORVANE_RANDOM_SEEDS=SEED:1 MORVANE_RANDOM_EVENTS=N build/test/tests/integration_random_sessions_test
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/bootstrap.sh"
total=${1:-100000}
per_seed=${2:-500}
workers=${3:-4}
first=${4:-1}
build="$top/build/test"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DMORVANE_SANITIZE=ON >/dev/null
cmake --build "$build" -j 8 --target integration_random_sessions_test
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
ran=0 failed=0 seeds=0 batch=$((workers * 25))
start=$(date +%s)
while [ "$ran" -lt "$total" ]; do
  pids=()
  for ((w = 0; w < workers; ++w)); do
    MORVANE_RANDOM_SEEDS="$first:$batch" MORVANE_RANDOM_EVENTS="$per_seed" \
      MORVANE_RANDOM_SHARDS="$workers" MORVANE_RANDOM_SHARD="$w" \
      "$build/tests/integration_random_sessions_test" --gtest_filter='RandomSessions.SeededSlice' \
      >"$logs/$w.txt" 2>&1 &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || true; done
  for ((w = 0; w < workers; ++w)); do
    line=$(grep '^random sessions:' "$logs/$w.txt" || echo "random sessions: 0 script lines ran, $((batch / workers)) seeds failed")
    ran=$((ran + $(echo "$line" | awk '{print $3}')))
    failed=$((failed + $(echo "$line" | awk '{print $7}')))
    grep -A12 'Failure' "$logs/$w.txt" || true
  done
  seeds=$((seeds + batch))
  first=$((first + batch))
  echo "seeds run: $seeds, script lines run: $ran, seeds failed: $failed"
done
echo "random sessions: $ran events over $seeds seeds in $(( $(date +%s) - start )) s, $failed seeds failed"
[ "$failed" -eq 0 ]
