#!/usr/bin/env bash
# The USER test program in a real window under Xvfb and openbox, driven by xdotool: its
# owner-drawn button, its menu, its dialog and message box (with the owner blocked while
# they are up), its clipboard with xclip in both directions (text, and a picture that comes
# out as a PNG of exactly the pixels on screen), and closing by the window manager.
source "$(dirname "$0")/lib/x11.sh"
need Xvfb openbox xdotool xclip xprop xwininfo import convert /usr/bin/python3
APP="$MORVANE_BINARY_DIR/tests/testapp/testapp"
[ -x "$APP" ] || { echo "SKIP: the test program is not built"; exit 77; }

start_xvfb 1024x768x24
start_openbox
LOG="$E2E_TMP/app.log"
(cd "$(dirname "$APP")" && exec timeout 60 "$APP") >"$LOG" 2>&1 &
E2E_PIDS+=($!)
APP_PID=$!
wait_until 30 managed_window "USER Test" || fail "the test program's window was never framed and shown"
WIN=$(managed_window "USER Test")
client_geometry "$WIN"
WX=$X WY=$Y

# The client area starts below our menu bar: find the top of the blue "Draw" button, which
# sits at (10, 10) in it.
import -window root "$E2E_TMP/shot.png"
CY=$(/usr/bin/python3 - "$E2E_TMP/shot.png" "$WX" "$WY" <<'PY'
import sys
from PIL import Image
shot, x, y = Image.open(sys.argv[1]).convert("RGB"), int(sys.argv[2]) + 20, int(sys.argv[3])
for dy in range(0, 80):
    if shot.getpixel((x, y + dy)) == (0, 0, 255):
        print(y + dy - 10)
        break
PY
)
[ -n "$CY" ] || fail "no blue Draw button below the menu bar"
CX=$WX
status_line() { import -window root -crop 200x16+$((CX + 84))+$((CY + 30)) "$E2E_TMP/status-$1.png"; }
pixel_is() { [ "$(pixel_at "$1" "$2")" = "$3" ]; }
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

# ---- the owner-drawn button: red while pressed, a click counted ----
import -window root -crop 100x16+$((CX + 84))+$((CY + 10)) "$E2E_TMP/clicks-0.png"
xdotool mousemove $((CX + 42)) $((CY + 26)) mousedown 1
wait_until 5 pixel_is $((CX + 42)) $((CY + 26)) ff0000 ||
    fail "the pressed button is not red"
xdotool mouseup 1
wait_until 5 pixel_is $((CX + 42)) $((CY + 26)) 0000ff ||
    fail "the released button is not blue again"
import -window root -crop 100x16+$((CX + 84))+$((CY + 10)) "$E2E_TMP/clicks-1.png"
! same_picture "$E2E_TMP/clicks-0.png" "$E2E_TMP/clicks-1.png" || fail "the click was not counted"

# ---- text through the clipboard, both ways ----
xdotool key ctrl+Insert
wait_until 5 sh -c "[ \"\$(timeout 2 xclip -o -selection clipboard)\" = Hello ]" || fail "Copy text did not give Hello"
printf World | timeout 10 xclip -i -selection clipboard -t UTF8_STRING -loops 2
xdotool key shift+Insert sleep 0.3 key ctrl+Insert
wait_until 5 sh -c "[ \"\$(timeout 2 xclip -o -selection clipboard)\" = World ]" || fail "Paste text did not take World"

# ---- the menu, by the mouse: Edit, Copy picture; the PNG is the picture on screen ----
xdotool mousemove $((CX + 57)) $((WY + 9)) click 1 sleep 0.3 mousemove $((CX + 95)) $((CY + 55))
wait_until 5 pixel_is $((CX + 45)) $((CY + 55)) 000080 ||
    fail "the Edit menu did not open with Copy picture under the pointer"
xdotool click 1
wait_until 5 sh -c "timeout 2 xclip -o -selection clipboard -t TARGETS | grep -qx image/png" || fail "Copy picture offered no PNG"
timeout 5 xclip -o -selection clipboard -t image/png >"$E2E_TMP/copied.png"
import -window root -crop 32x32+$((CX + 10))+$((CY + 100)) +repage "$E2E_TMP/onscreen.png"
/usr/bin/python3 - "$E2E_TMP/copied.png" "$E2E_TMP/onscreen.png" <<'PY' || fail "the copied PNG is not the picture on screen"
import sys
from PIL import Image
copied, shown = (Image.open(p).convert("RGB") for p in sys.argv[1:3])
assert copied.size == (32, 32), copied.size
assert list(copied.getdata()) == list(shown.getdata())
PY

# ---- a PNG from xclip pastes into the picture ----
convert -size 32x32 xc:'#ff0000' -fill '#0000ff' -draw 'rectangle 0,0 15,15' -fill '#ffff00' -draw 'point 31,31' \
    "$E2E_TMP/paste.png"
spawn timeout 20 xclip -quiet -i -selection clipboard -t image/png "$E2E_TMP/paste.png" >/dev/null 2>&1
wait_until 5 sh -c "timeout 2 xclip -o -selection clipboard -t TARGETS | grep -qx image/png"
xdotool mousemove $((CX + 57)) $((WY + 9)) click 1 sleep 0.3 mousemove $((CX + 95)) $((CY + 73)) sleep 0.2 click 1
pasted() {
    import -window root -crop 32x32+$((CX + 10))+$((CY + 100)) +repage "$E2E_TMP/pasted.png"
    same_picture "$E2E_TMP/pasted.png" "$E2E_TMP/paste.png"
}
wait_until 5 pasted || fail "the pasted PNG does not show in the picture"

# ---- the dialog, transient for the window; the owner takes no clicks meanwhile ----
xdotool key ctrl+d
wait_until 30 managed_window "Test Dialog" || fail "the dialog never showed"
DIALOG=$(managed_window "Test Dialog")
xprop -id "$DIALOG" WM_TRANSIENT_FOR | contains "$(printf '0x%x' "$WIN")" || fail "the dialog is not transient for the window"
xprop -id "$DIALOG" _NET_WM_WINDOW_TYPE | contains _NET_WM_WINDOW_TYPE_DIALOG || fail "the dialog is not typed as one"
xdotool mousemove $((CX + 13)) $((CY + 12)) mousedown 1 sleep 0.3  # the corner the dialog leaves free
pixel_is $((CX + 13)) $((CY + 12)) 0000ff ||
    fail "the disabled owner's button took a press"
xdotool mouseup 1
status_line before
xdotool windowactivate --sync "$DIALOG" key Escape
gone() { ! xdotool search --name "^$1\$" >/dev/null 2>&1; }
wait_until 5 gone "Test Dialog" || fail "Escape did not close the dialog"
status_line after
! same_picture "$E2E_TMP/status-before.png" "$E2E_TMP/status-after.png" || fail "the status line did not report the dialog"

# ---- the message box: a second window captioned like the program's ----
two_windows() { [ "$(xdotool search --name '^USER Test$' | wc -l)" -ge 2 ]; }
xdotool windowactivate --sync "$WIN" key ctrl+m
wait_until 30 two_windows || fail "the message box never showed"
xdotool key Escape
one_window() { [ "$(xdotool search --name '^USER Test$' | wc -l)" -eq 1 ]; }
wait_until 5 one_window || fail "Escape did not answer the message box"

# ---- closing by the window manager ----
xdotool windowactivate --sync "$WIN" key alt+F4
wait_until 30 sh -c "! kill -0 $APP_PID" || fail "the test program did not end on the close request"
status=0
wait "$APP_PID" || status=$?
[ "$status" -eq 0 ] || fail "the test program ended with $status"
echo "PASS"
