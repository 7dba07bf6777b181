#!/usr/bin/env bash
# Builds a release tree, runs every benchmark in bench/, then prints each measure that has a
# budget (bench/budgets.tsv) beside it, and ends with status 1 when one is over. Arguments
# are passed to every benchmark program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/bootstrap.sh"
build="$top/build/bench"
# Linked as scripts/run.sh links the editor; MORVANE_STATIC_LIBS=OFF measures a packager's build.
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMORVANE_TESTS=OFF \
  -DMORVANE_STATIC_LIBS="${MORVANE_STATIC_LIBS:-ON}" >/dev/null
cmake --build "$build" -j 8
results=$(mktemp -d)
stopped="" over=""
trap 'rm -rf "$results"' EXIT
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  name=$(basename "$b")
  echo "== $name"
  # One benchmark program that stops must not hide the others' figures.
  if ! "$b" --benchmark_out="$results/${name#bench_}.csv" --benchmark_out_format=csv "$@"; then
    echo "== $name stopped before its end"
    stopped="$stopped $name"
  fi
done
# The web page's figures, measured in chromium (tests/web/bench.mjs).
echo "== web page"
"$top/scripts/web.sh" --build-only >/dev/null
set +e
MORVANE_SOURCE_DIR="$top" MORVANE_BINARY_DIR="$build" MORVANE_WEB_BENCH_CSV="$results/web_page.csv" bash "$top/tests/e2e/web_page.sh" bench
web=$?
set -e
[ "$web" = 0 ] || [ "$web" = 77 ] || stopped="$stopped web_page"
echo
echo "== budgets"
printf '%-15s %-28s %-15s %12s %22s  %s\n' program benchmark measure measured budget ""
while IFS=$'\t' read -r program bench measure budget unit; do
  case "$program" in ''|'#'*) continue ;; esac
  file="$results/$program.csv"
  value=$([ ! -f "$file" ] || awk -F, -v bench="$bench" -v measure="$measure" '
    /^name,/ { for (i = 1; i <= NF; ++i) { h = $i; gsub(/"/, "", h); col[h] = i }; header = 1; next }
    !header { next }
    { name = $1; gsub(/"/, "", name) }
    name == bench || index(name, bench "/") == 1 {
      # A benchmark that skipped with an error has empty figures, which are not a zero.
      if ("error_occurred" in col && $col["error_occurred"] == "true") { print "skipped"; exit }
      if (measure == "time") {
        t = $col["real_time"]; u = $col["time_unit"]
        scale = u == "ns" ? 1e-6 : u == "us" ? 1e-3 : u == "s" ? 1e3 : 1
        printf "%.4g\n", t * scale
      } else if (measure in col) printf "%.4g\n", $col[measure]
      exit
    }' "$file" || true)
  if [ -z "$value" ]; then verdict="not measured"; value="-"
  elif [ "$value" = skipped ]; then verdict="not measured (skipped with an error: see its output)"; value="-"
  elif awk -v v="$value" -v b="$budget" 'BEGIN { exit !(v < b) }'; then verdict="within"
  else verdict="OVER"; over="$over $program/$bench/$measure"; fi
  printf '%-15s %-28s %-15s %12s %22s  %s\n' "$program" "$bench" "$measure" "$value" "< $budget $unit" "$verdict"
done <"$top/bench/budgets.tsv"
status=0
[ -z "$stopped" ] || { echo "stopped before their end:$stopped"; status=1; }
# A figure over its budget fails the run, as a stopped program does; one not measured (no X
# display, or a filter that left it out) is only shown.
[ -z "$over" ] || { echo "over budget:$over"; status=1; }
exit $status
