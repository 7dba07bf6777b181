#!/usr/bin/env bash
# The loader end to end: a small program started with session scripts on the headless host
# (a passing script ends with status 0, a failing check with 1 and its message, a script that
# does not parse is refused), its command line, bad options, and no X display.
set -uo pipefail
SAMPLE="$MORVANE_BINARY_DIR/tools/usersample/usersample"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat >"$TMP/pass.txt" <<'SCRIPT'
check title "Sample 0 [one two]"
click in "Sample 0 [one two]" 30 40
check title "Sample 1 [one two]"
check pixel in "Sample 1 [one two]" 30 40 FFFFFF
screenshot "SHOT"
key Alt+F4
SCRIPT
sed -i "s|SHOT|$TMP/shot.png|" "$TMP/pass.txt"
"$SAMPLE" --screen 800x600 --session "$TMP/pass.txt" one two 2>"$TMP/err" || fail "a passing script ended with $?: $(cat "$TMP/err")"
[ -s "$TMP/shot.png" ] || fail "no screenshot"
/usr/bin/python3 -c "from PIL import Image; im = Image.open('$TMP/shot.png'); assert im.size == (800, 600), im.size" ||
    fail "the screenshot is not the 800 x 600 screen"

printf 'check title "Sample 7 []"\n' >"$TMP/fail.txt"
"$SAMPLE" --session "$TMP/fail.txt" 2>"$TMP/err"
status=$?
[ "$status" -eq 1 ] || fail "a failing check ended with $status"
grep -q 'session line 1: expected a window titled "Sample 7 \[\]"; saw "Sample 0 \[\]"' "$TMP/err" ||
    fail "the failure message is: $(cat "$TMP/err")"

printf 'fly away\n' >"$TMP/bad.txt"
"$SAMPLE" --session "$TMP/bad.txt" 2>"$TMP/err" && fail "a script that does not parse was run"
grep -q 'line 1: unknown command "fly"' "$TMP/err" || fail "the parse message is: $(cat "$TMP/err")"

"$SAMPLE" --screen huge --session "$TMP/pass.txt" 2>"$TMP/err"
[ $? -eq 2 ] || fail "a bad --screen was accepted"
grep -q 'WIDTHxHEIGHT' "$TMP/err" || fail "the option message is: $(cat "$TMP/err")"

env -u DISPLAY "$SAMPLE" 2>"$TMP/err"
[ $? -eq 1 ] || fail "without a display the program did not end with 1"
[ -s "$TMP/err" ] || fail "without a display nothing was said"
echo "PASS"
