#!/usr/bin/env bash
# Configuring without the reference data beside the checkout stops at once and says what
# is missing and where it was looked for; without the tests it configures.
set -euo pipefail
src=${MORVANE_SOURCE_DIR:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
missing="$work/no shared.d"
if cmake -S "$src" -B "$work/tests" -DMORVANE_SHARED_DIR="$missing" >"$work/out.txt" 2>&1; then
  echo "configure passed without the reference data"; exit 1
fi
tr -s ' \n' '  ' <"$work/out.txt" >"$work/flat.txt"
for want in "The reference data is not in $missing" "the folder shared/ beside this checkout" "-DMORVANE_TESTS=OFF"; do
  grep -qF -- "$want" "$work/flat.txt" || { echo "configure did not say: $want"; cat "$work/out.txt"; exit 1; }
done
cmake -S "$src" -B "$work/program" -DMORVANE_SHARED_DIR="$missing" -DMORVANE_TESTS=OFF -DMORVANE_BENCH=OFF >"$work/out.txt" 2>&1 ||
  { echo "configure of the program alone failed"; cat "$work/out.txt"; exit 1; }
echo "configure without the reference data: refused with its message; the program alone configures"
