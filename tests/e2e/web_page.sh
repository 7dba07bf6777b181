#!/usr/bin/env bash
# The web page end to end and its budgets, in Debian's chromium (headless) driven by
# puppeteer-core, the version pinned in tests/web/package-lock.json and installed here
# with npm ci. The page is built by scripts/web.sh (scripts/test.sh runs it first); the
# headless editor of this build gives the pictures and files the page must equal.
# Skipped (77) only where chromium cannot start. With the argument "bench", runs only the
# benchmark (tests/web/bench.mjs).
set -euo pipefail
source_dir=${MORVANE_SOURCE_DIR:?}
binary_dir=${MORVANE_BINARY_DIR:?}
page=${MORVANE_WEB_PAGE:-$source_dir/build/web/page}
chromium=$(command -v chromium || true)
[ -n "$chromium" ] || { echo "SKIP: chromium is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
if ! timeout 60 "$chromium" --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync "${sandbox[@]}" --user-data-dir="$work/probe" --dump-dom about:blank \
    >/dev/null 2>"$work/probe.log"; then
  echo "SKIP: chromium cannot start here:"; tail -5 "$work/probe.log"; exit 77
fi
for f in index.html morvane.js morvane.wasm morvane.data; do
  [ -f "$page/$f" ] || { echo "FAIL: the page is not built ($page/$f is missing): run scripts/web.sh --build-only"; exit 1; }
done
[ -x "$binary_dir/morvane" ] || { echo "FAIL: the editor is not built in $binary_dir"; exit 1; }

# The test's packages, installed beside the build (again only when the lock file changed).
tests="$binary_dir/web-tests"
mkdir -p "$tests"
if ! cmp -s "$source_dir/tests/web/package-lock.json" "$tests/package-lock.json" || [ ! -d "$tests/node_modules" ]; then
  cp "$source_dir/tests/web/package.json" "$source_dir/tests/web/package-lock.json" "$tests/"
  (cd "$tests" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
cp "$source_dir"/tests/web/*.mjs "$tests/"
export MORVANE_WEB_PAGE=$page MORVANE_WEB_TMP=$work MORVANE_CHROMIUM=$chromium
cd "$tests"
# "bench": only the budgets' figures (scripts/bench.sh); otherwise the tests, and the
# figures once, printed.
if [ "${1:-}" = bench ]; then node --test bench.mjs; else node --test --test-concurrency=1 e2e.mjs bench.mjs; fi
