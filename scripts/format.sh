#!/usr/bin/env bash
# Formats every C++ source of the tree by .clang-format (one brace style throughout).
# Tables whose columns are laid out by hand sit between "clang-format off" and "on".
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i
