#!/usr/bin/env bash
# Builds everything with AddressSanitizer, UndefinedBehaviorSanitizer and warnings as errors,
# builds the default Release configuration as a packager would, then runs every test. The
# sanitizer build links the X, FreeType, fontconfig and PNG libraries in, as scripts/run.sh
# does, and the Release one links their shared objects, as a package does: both are built.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/bootstrap.sh"
build="$top/build/test"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DMORVANE_SANITIZE=ON -DMORVANE_WERROR=ON -DMORVANE_STATIC_LIBS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
# The defaults a packager builds with, tests included: some warnings show only when
# optimising, and a build with other flags must never stop on one.
release="$top/build/release-tests"
cmake -S "$top" -B "$release" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$release" -j "$(nproc)"
# The web page, which its end-to-end tests (e2e.web_page) load in chromium.
"$top/scripts/web.sh" --build-only >/dev/null
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
ctest --output-on-failure -j "$(nproc)"
