#!/usr/bin/env bash
# The editor's selection, clipboard and screen capture on a real X display under Xvfb and
# openbox: a copy read by xclip as PNG and as BMP and checked pixel for pixel, a PNG and a
# BMP offered by xclip and pasted, an owner that never answers costing only the deadline,
# and a capture taken over another program's window, which the window manager's keys do not
# end; on exit a clipboard manager keeps the last copy, and one that never answers holds the
# program about a second. Edit-grid cell (c, r) lies at (WX + 80 + 6c, WY + 104 + 6r) of the X client.
source "$(dirname "$0")/lib/x11.sh"
need Xvfb openbox xdotool xclip xprop xwininfo wmctrl import convert /usr/bin/python3
[ -x "$MORVANE_BINARY_DIR/morvane" ] || { echo "SKIP: the editor is not built"; exit 77; }
FIXTURES="$MORVANE_SOURCE_DIR/tests/fixtures/selection"

start_xvfb 1024x768x24
start_openbox
start_editor

cell() { echo "$((WX + 80 + 6 * $1)) $((WY + 104 + 6 * $2))"; }
cell_is() {  # cell_is C R RRGGBB: waits until the grid shows the colour there
    local at
    at=$(cell "$1" "$2")
    # shellcheck disable=SC2086
    shows() { [ "$(pixel_at $at)" = "$1" ]; }
    wait_until 5 shows "$3" || fail "cell ($1, $2) is $(pixel_at $at), expected $3"
}
# Tool and colour buttons, relative to the X client.
click_at() { xdotool mousemove "$((WX + $1))" "$((WY + $2))" click 1; }
SELECT_TOOL="163 76" CAPTURE_TOOL="233 76" PENCIL_TOOL="128 41" RED="53 208" BLUE="21 256"
drag_cells() {  # drag_cells C1 R1 C2 R2
    # shellcheck disable=SC2046
    xdotool mousemove $(cell "$1" "$2") mousedown 1 mousemove $(cell "$(( ($1 + $3) / 2 ))" "$(( ($2 + $4) / 2 ))") \
        mousemove $(cell "$3" "$4") mouseup 1
}

# ---- copy out: cells (3, 4) red and (6, 9) blue, selected and copied ----
xdotool windowactivate --sync "$WIN"
# shellcheck disable=SC2086
{ click_at $RED; xdotool mousemove $(cell 3 4) click 1; click_at $BLUE; xdotool mousemove $(cell 6 9) click 1; }
cell_is 3 4 ff0000
cell_is 6 9 0000ff
# shellcheck disable=SC2086
click_at $SELECT_TOOL
drag_cells 3 4 6 9
xdotool key ctrl+Insert
offers() { timeout 2 xclip -o -selection clipboard -t TARGETS | contains -x "$1"; }
wait_until 5 offers image/png || fail "the copy offers no image/png"
offers image/bmp || fail "the copy offers no image/bmp"
timeout 5 xclip -o -selection clipboard -t image/png >"$E2E_TMP/copy.png"
timeout 5 xclip -o -selection clipboard -t image/bmp >"$E2E_TMP/copy.bmp"
for picture in copy.png copy.bmp; do
    /usr/bin/python3 - "$E2E_TMP/$picture" <<'PY' || fail "the copied $picture is not the selection"
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
assert im.size == (4, 6), im.size
for y in range(6):
    for x in range(4):
        want = {(0, 0): (255, 0, 0), (3, 5): (0, 0, 255)}.get((x, y), (255, 255, 255))
        assert im.getpixel((x, y)) == want, (x, y, im.getpixel((x, y)), want)
PY
done

# ---- paste in: a PNG of the selection's size, then a BMP of another size ----
spawn timeout 60 xclip -i -selection clipboard -t image/png "$FIXTURES/cells4x6.png"
XCLIP_PID=$LAST_PID
wait_until 5 sh -c "! xclip -o -selection clipboard -t TARGETS | grep -qx image/bmp" || fail "xclip did not take the clipboard"
xdotool key shift+Insert
cell_is 4 4 800000
cell_is 3 5 000080
cell_is 6 9 ffffff  # a colour not in the palette
cell_is 5 9 008080
cell_is 2 4 ffffff
kill "$XCLIP_PID" 2>/dev/null || true
convert "$FIXTURES/blocks32.png" -type truecolor "BMP3:$E2E_TMP/blocks32.bmp"
spawn timeout 60 xclip -i -selection clipboard -t image/bmp "$E2E_TMP/blocks32.bmp"
XCLIP_PID=$LAST_PID
wait_until 5 sh -c "xclip -o -selection clipboard -t TARGETS | grep -qx image/bmp" || fail "xclip offers no BMP"
xdotool key shift+Insert
wait_until 30 managed_window "Paste Options" || fail "a picture of another size opened no Paste Options dialog"
xdotool key Return
cell_is 3 4 800000
cell_is 6 4 000080
cell_is 3 9 ff00ff
kill "$XCLIP_PID" 2>/dev/null || true

# ---- a corrupt and a huge picture paste nothing: the program says it could not read them ----
{ printf '\211PNG\r\n\032\n'; head -c 400 /dev/urandom; } >"$E2E_TMP/corrupt.png"
convert -size 5000x4000 xc:'#ff0000' "$E2E_TMP/huge.png"
for offer in corrupt.png huge.png; do
    spawn timeout 60 xclip -i -selection clipboard -t image/png "$E2E_TMP/$offer"
    XCLIP_PID=$LAST_PID
    wait_until 5 sh -c "xclip -o -selection clipboard -t TARGETS | grep -qx image/png" || fail "xclip offers no $offer"
    # The message box of the one before took the activation, which hid the selection.
    xdotool windowactivate --sync "$WIN"
    drag_cells 3 4 6 9
    xdotool key shift+Insert
    wait_until 30 sh -c "[ \$(xdotool search --name '^Morvane\$' | wc -l) -ge 2 ]" || fail "the $offer showed no message"
    ! xdotool search --name '^Paste Options$' >/dev/null 2>&1 || fail "the $offer opened the Paste Options dialog"
    xdotool key Return
    sleep 0.3
    cell_is 3 4 800000
    cell_is 6 4 000080
    kill "$XCLIP_PID" 2>/dev/null || true
done

# ---- an owner that never answers: the paste gives up within the deadline ----
spawn "$PROBE" hold-clipboard >"$E2E_TMP/hold.log" 2>&1
HOLD_PID=$LAST_PID
log_has "$E2E_TMP/hold.log" '^holding$'
started=$(date +%s%N)
# shellcheck disable=SC2086
{ xdotool key shift+Insert; click_at $PENCIL_TOOL; xdotool mousemove $(cell 20 20) click 1; }
cell_is 20 20 0000ff
waited=$(( ($(date +%s%N) - started) / 1000000 ))
[ "$waited" -lt 7000 ] || fail "the silent owner held the editor for $waited ms"
cell_is 3 4 800000
kill -0 "$APP_PID" || fail "the editor ended"
kill "$HOLD_PID" 2>/dev/null || true

# ---- a capture over another program's window, in its four colours ----
spawn timeout 120 "$PROBE" demo "Other window" 560 100 >"$E2E_TMP/other.log" 2>&1
wait_until 30 managed_window "Other window" || fail "the other window was never shown"
OTHER=$(managed_window "Other window")
client_geometry "$OTHER"
MX=$((X + WIDTH / 2)) MY=$((Y + HEIGHT - HEIGHT / 2))
xdotool windowactivate --sync "$WIN"
# shellcheck disable=SC2086
click_at $CAPTURE_TOOL
sleep 0.3
xdotool mousemove "$MX" "$MY"
cell_is 0 0 ff0000
cell_is 31 0 00ff00
cell_is 0 31 0000ff
cell_is 31 31 808080
# The window manager's keys do not end the mode: the next move is still taken.
xdotool key alt+Tab
sleep 0.3
xdotool mousemove "$((MX + 8))" "$MY"
cell_is 7 0 ff0000
cell_is 8 0 00ff00
cell_is 7 31 0000ff
cell_is 8 31 808080
# The arrow keys move the pointer one pixel.
xdotool key Right
at_pointer() { xdotool getmouselocation | contains "x:$((MX + 9)) y:$MY "; }
wait_until 5 at_pointer || fail "Right did not move the pointer: $(xdotool getmouselocation)"
xdotool click 1
sleep 0.3
# The capture has ended: moves take nothing, and the pencil is back.
xdotool mousemove 5 5
sleep 0.3
cell_is 0 0 ff0000
xdotool mousemove $(cell 10 10) click 1
cell_is 10 10 0000ff
kill -0 "$APP_PID" || fail "the editor ended"

# ---- on exit a clipboard manager takes the last copy, which replaces another program's ----
spawn timeout 60 xclip -i -selection clipboard -t image/png "$FIXTURES/green2x2.png"
XCLIP_PID=$LAST_PID
wait_until 5 sh -c "timeout 2 xclip -o -selection clipboard -t TARGETS | grep -qx image/png" || fail "xclip offers nothing"
KEPT_LOG="$E2E_TMP/kept.log"
spawn timeout 60 "$PROBE" keep-clipboard "$E2E_TMP/kept.png" >"$KEPT_LOG" 2>&1
KEPT_PID=$LAST_PID
log_has "$KEPT_LOG" '^managing$'
# shellcheck disable=SC2086
click_at $SELECT_TOOL
drag_cells 8 8 10 9
xdotool key ctrl+Insert
wait_until 5 offers image/bmp || fail "the last copy offers no image/bmp"
xdotool key alt+F4
wait_until 30 sh -c "[ \$(xdotool search --name '^Morvane\$' | wc -l) -ge 2 ]" || fail "closing did not ask whether to save"
xdotool key n
wait_until 10 sh -c "! kill -0 $APP_PID" || fail "the editor did not end"
log_has "$KEPT_LOG" '^kept$'
/usr/bin/python3 - "$E2E_TMP/kept.png" <<'PY' || fail "the clipboard manager did not keep the copy"
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
assert im.size == (3, 2), im.size
PY

# ---- a clipboard manager that never answers holds the ending program about a second ----
kill "$KEPT_PID" 2>/dev/null || true
WM=openbox
source "$(dirname "$0")/lib/linger.sh"
echo "PASS"
