#!/usr/bin/env bash
# The editor under a tight address-space limit (ulimit -v), as on a small machine: another
# program offers a 4096 x 4096 picture, too large for the memory left, and Paste gets the
# program's own message ("Unable to read the Clipboard bitmap") while the editor runs on;
# the help, an icon opened and a screen capture over another program's window work within
# the limit; on a screen too large for the memory left, the maximise box leaves the window
# as it was. The sanitizers cannot run under such
# a limit, so this runs an optimised build: the one scripts/test.sh makes in
# build/release-tests, or else the one scripts/run.sh makes in build/release.
source "$(dirname "$0")/lib/x11.sh"
need Xvfb openbox xdotool xclip xprop xwininfo import convert
RELEASE="$MORVANE_SOURCE_DIR/build/release-tests"
[ -x "$RELEASE/morvane" ] || RELEASE="$MORVANE_SOURCE_DIR/build/release"
[ -x "$RELEASE/morvane" ] || { echo "SKIP: no optimised build in build/release-tests or build/release (scripts/test.sh makes the first)"; exit 77; }
LIMIT_KB=${MORVANE_MEMORY_LIMIT_KB:-60000}

start_xvfb 1024x768x24
start_openbox
convert -size 4096x4096 xc:red "$E2E_TMP/big.png"
spawn xclip -selection clipboard -t image/png -i "$E2E_TMP/big.png"
mkdir -p "$E2E_TMP/editor"
cp "$RELEASE/morvane" "$RELEASE/morvanik.hlp" "$E2E_TMP/editor/"
cp "$MORVANE_CORPUS_DIR/files/checker.ico" "$E2E_TMP/editor/"
(cd "$E2E_TMP/editor" && ulimit -v "$LIMIT_KB" && exec timeout 120 ./morvane checker.ico) >"$E2E_TMP/editor.log" 2>&1 &
E2E_PIDS+=($!)
APP_PID=$!
wait_until 30 managed_window "Morvane - checker.ico" || fail "the editor did not start under $LIMIT_KB KB"
WIN=$(managed_window "Morvane - checker.ico")
client_geometry "$WIN"

# The select tool, a selection, then Paste: the picture cannot be read into memory. (The
# X window's client area holds the menu bar, 18 pixels above the program's client area.)
two_windows() { [ "$(xdotool search --name '^Morvane' | wc -l)" -ge 2 ]; }
xdotool windowactivate --sync "$WIN" mousemove $((X + 164)) $((Y + 18 + 58)) click 1 sleep 0.2
xdotool mousemove $((X + 99)) $((Y + 18 + 110)) sleep 0.2 mousedown 1 sleep 0.2 mousemove $((X + 108)) $((Y + 18 + 125)) \
    sleep 0.2 mousemove $((X + 117)) $((Y + 18 + 140)) sleep 0.2 mouseup 1 sleep 0.2
xdotool key shift+Insert
wait_until 30 two_windows || fail "Paste showed no message"
kill -0 "$APP_PID" 2>/dev/null || fail "the editor ended: $(cat "$E2E_TMP/editor.log")"
BOX=$(xdotool search --name '^Morvane$' | head -n1)
xdotool windowactivate --sync "$BOX" key Return
wait_until 10 sh -c "! xdotool search --name '^Morvane\$'" || fail "the message stayed"

# The help, within the limit.
xdotool windowactivate --sync "$WIN" key alt+h sleep 0.3 key i
wait_until 30 managed_window "Help - morvanik.hlp" || fail "the help did not open under the limit"
kill -0 "$APP_PID" 2>/dev/null || fail "the editor ended: $(cat "$E2E_TMP/editor.log")"
xdotool windowactivate --sync "$(managed_window "Help - morvanik.hlp")" key alt+F4
wait_until 10 sh -c "! xdotool search --name '^Help - morvanik.hlp\$'" || fail "the help stayed"

# A screen capture over another program's window, in its four colours, within the limit.
# Edit-grid cell (c, r) lies at (X + 80 + 6c, Y + 104 + 6r) of the X client.
spawn timeout 120 "$MORVANE_BINARY_DIR/tools/x11probe/x11probe" demo "Other window" 560 100 >"$E2E_TMP/other.log" 2>&1
wait_until 30 managed_window "Other window" || fail "the other window was never shown"
EX=$X EY=$Y
client_geometry "$(managed_window "Other window")"
MX=$((X + WIDTH / 2)) MY=$((Y + HEIGHT - HEIGHT / 2))
cell_is() {  # cell_is C R RRGGBB: waits until the grid shows the colour there
    shows() { [ "$(pixel_at $((EX + 80 + 6 * $1)) $((EY + 104 + 6 * $2)))" = "$3" ]; }
    wait_until 5 shows "$1" "$2" "$3" || fail "cell ($1, $2) is $(pixel_at $((EX + 80 + 6 * $1)) $((EY + 104 + 6 * $2))), expected $3"
}
xdotool windowactivate --sync "$WIN" mousemove $((EX + 233)) $((EY + 76)) click 1 sleep 0.3 mousemove "$MX" "$MY"
cell_is 0 0 ff0000
cell_is 31 31 808080
xdotool click 1
kill -0 "$APP_PID" 2>/dev/null || fail "the editor ended: $(cat "$E2E_TMP/editor.log")"
grep -q "bad_alloc\|terminate" "$E2E_TMP/editor.log" && fail "the editor reported: $(cat "$E2E_TMP/editor.log")"
kill -HUP "$APP_PID" 2>/dev/null || true

# A second display of 5000 x 5000 pixels: maximised, the window's framebuffer would take
# 100 MB. The maximise box (26 pixels in from the client's right edge, on the caption 11
# pixels above the client) leaves the window at its size, and the editor runs on.
start_xvfb 5000x5000x24
start_openbox
(cd "$E2E_TMP/editor" && ulimit -v "$LIMIT_KB" && exec timeout 60 ./morvane) >"$E2E_TMP/large.log" 2>&1 &
E2E_PIDS+=($!)
APP_PID=$!
wait_until 30 managed_window "Morvane" || fail "the editor did not start on the large screen"
WIN=$(managed_window "Morvane")
client_geometry "$WIN"
BEFORE="$WIDTH x $HEIGHT"
xdotool mousemove $((X + WIDTH - 26)) $((Y - 11)) click 1
sleep 1
kill -0 "$APP_PID" 2>/dev/null || fail "the editor ended on maximise: $(cat "$E2E_TMP/large.log")"
client_geometry "$WIN"
[ "$WIDTH x $HEIGHT" = "$BEFORE" ] || fail "the window is $WIDTH x $HEIGHT after a maximise without memory, was $BEFORE"
grep -q "bad_alloc\|terminate" "$E2E_TMP/large.log" && fail "the editor reported: $(cat "$E2E_TMP/large.log")"
echo "PASS"
