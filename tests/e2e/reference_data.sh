#!/usr/bin/env bash
# The tests' reference data comes with the repository: a checkout alone, with nothing beside it,
# configures with its tests and unpacks the drawing vectors; every icon the corpus lists is
# in the clone. Another folder named for the data must hold it, or configuring stops and
# says so.
set -euo pipefail
src=${MORVANE_SOURCE_DIR:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; [ ! -s "$work/out.txt" ] || tail -n 20 "$work/out.txt" >&2; exit 1; }
command -v git >/dev/null || { echo "SKIP: git is not installed"; exit 77; }
git -c safe.directory='*' -C "$src" rev-parse --git-dir >/dev/null 2>&1 || { echo "SKIP: $src is no git checkout"; exit 77; }

# ---- what is committed, alone, in a folder whose name has a space and a dot ----
# (an archive of HEAD rather than a clone: it needs no access to the repository's owner's
# configuration, which a test run as another user does not have)
clone="$work/a clone.x/main"
mkdir -p "$clone"
git -c safe.directory='*' -C "$src" archive --format=tar HEAD 2>"$work/out.txt" | tar -x -C "$clone" ||
  fail "git archive of HEAD failed"
cmake -S "$clone" -B "$clone/build" >"$work/out.txt" 2>&1 || fail "a clone alone does not configure with its tests"
cmake --build "$clone/build" --target reference_vectors >"$work/out.txt" 2>&1 || fail "the drawing vectors do not unpack"
for f in lines rects roundrects ellipses previews stretch; do
  [ -s "$clone/build/reference/gdi-vectors/$f.txt" ] || fail "gdi-vectors/$f.txt was not unpacked"
done
corpus="$clone/tests/reference/ico-corpus"
[ -x "$corpus/check_written.sh" ] || fail "the written-file checker is missing or not executable"
# Rows that name no stored file: a path without its dot, a file that must not exist, a
# folder (which the test that opens it makes).
missing=$(grep -v '^#' "$corpus/expected.tsv" | tail -n +2 | cut -f1 | while read -r name; do
  case "$name" in blank | no-such-file.ico | damaged-directory.ico) continue ;; esac
  [ -e "$corpus/files/$name" ] || echo "$name"
done)
[ -z "$missing" ] || fail "icons the corpus lists are not in the clone: $missing"

# ---- another folder named for the data: refused unless it holds it ----
other="$work/no data.d"
mkdir "$other"
if cmake -S "$src" -B "$work/other" -DMORVANE_REFERENCE_DIR="$other" >"$work/out.txt" 2>&1; then
  fail "configure passed with a reference folder that holds no data"
fi
tr -s ' \n' '  ' <"$work/out.txt" >"$work/flat.txt"
grep -qF -- "MORVANE_REFERENCE_DIR is $other, which holds no ico-corpus/expected.tsv" "$work/flat.txt" ||
  fail "configure did not say which folder lacks the data"
echo "PASS"
