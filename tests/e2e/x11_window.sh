#!/usr/bin/env bash
# The X11 host in a real window under Xvfb and openbox, driven by xdotool: the frame and the
# picture, clicks and keys, copying out and pasting in through xclip, the cursor as XFixes
# shows it, a grab that samples another client's window, minimise and maximise, and the
# window manager's close request.
source "$(dirname "$0")/lib/x11.sh"
need Xvfb openbox xdotool xclip xprop xwininfo import convert /usr/bin/python3

start_xvfb 1024x768x24
start_openbox

LOG="$E2E_TMP/probe.log"
spawn timeout 60 "$PROBE" demo "Morvane probe" 100 100 >"$LOG" 2>&1
PROBE_PID=$LAST_PID
wait_until 30 managed_window "Morvane probe" || fail "the probe's window was never framed and shown"
WIN=$(managed_window "Morvane probe")

# ---- the frame: the outer rectangle stays where it was asked, the client fits inside ----
log_has "$LOG" '^configured 100 100 500 450 extents [1-9]'
read -r _ _ _ _ _ _ EL ET ER EB _ CLIENT < <(grep '^configured 100 100 500 450 extents [1-9]' "$LOG" | tail -n1)
CX=$((100 + EL)) CY=$((100 + ET))
client_geometry "$WIN"
CW=$WIDTH CH=$HEIGHT
[ "$X" -eq "$CX" ] && [ "$Y" -eq "$CY" ] || fail "client at $X,$Y, expected $CX,$CY"
[ "${WIDTH}x${HEIGHT}" = "$CLIENT" ] || fail "client is ${WIDTH}x${HEIGHT}, the log says $CLIENT"
xprop -id "$WIN" _NET_WM_NAME | contains '"Morvane probe"' || fail "_NET_WM_NAME is not the title"
xprop -id "$WIN" WM_NAME | contains '"Morvane probe"' || fail "WM_NAME is not the title"

xprop -id "$WIN" WM_NORMAL_HINTS | contains "program specified minimum size: $((200 - EL - ER)) by $((150 - ET - EB))" ||
    fail "the minimum size is not passed on: $(xprop -id "$WIN" WM_NORMAL_HINTS)"

# ---- a dialog transient for the window, placed where asked; a popup without a frame ----
xdotool key d p
log_has "$LOG" '^opened dialog'
log_has "$LOG" '^opened popup extents 0 0 0 0'
wait_until 30 managed_window "Probe dialog" || fail "the dialog was never framed and shown"
DIALOG=$(managed_window "Probe dialog")
xprop -id "$DIALOG" WM_TRANSIENT_FOR | contains "$(printf '0x%x' "$WIN")" || fail "the dialog is not transient for the window"
xprop -id "$DIALOG" _NET_WM_WINDOW_TYPE | contains _NET_WM_WINDOW_TYPE_DIALOG || fail "the dialog is not typed as one"
client_geometry "$DIALOG"
[ "$X,$Y" = "$((200 + EL)),$((200 + ET))" ] || fail "the dialog's client is at $X,$Y"
[ "$(pixel_at $((X + 5)) $((Y + 5)))" = ffff00 ] || fail "the dialog does not show its picture"
[ "$(pixel_at 155 305)" = 00ffff ] || fail "the popup does not show at its place"
xwininfo -root -tree | contains '100x80+150+300' || fail "the popup is not 100 x 80 at (150, 300)"

# ---- the picture, as the screen shows it ----
[ "$(pixel_at $((CX + 10)) $((CY + 10)))" = ff0000 ] || fail "top-left quadrant is not red"
[ "$(pixel_at $((CX + CW - 10)) $((CY + CH - 10)))" = 808080 ] || fail "bottom-right quadrant is not grey"

# ---- clicks and keys ----
xdotool windowactivate --sync "$WIN" mousemove $((CX + 20)) $((CY + 30)) click --repeat 2 --delay 80 1 key shift+a Delete F10
DOWN="^event down x $((CX + 20)) y $((CY + 30)) button 1 time"
log_has "$LOG" "$DOWN"
two_downs() { [ "$(grep -c -E "$DOWN" "$LOG")" -ge 2 ]; }
wait_until 5 two_downs || fail "the two presses were not both reported"
log_has "$LOG" '^event keydown .* vk 41 ch 41 mods 1'
log_has "$LOG" '^event keydown .* vk 2e ch 00'
log_has "$LOG" '^event keydown .* vk 79 ch 00'

# ---- copy out: a valid PNG of the right pixels ----
xdotool key c
log_has "$LOG" '^copied$'
timeout 5 xclip -o -selection clipboard -t TARGETS >"$E2E_TMP/targets"
grep -qx image/png "$E2E_TMP/targets" && grep -qx image/bmp "$E2E_TMP/targets" || fail "targets: $(cat "$E2E_TMP/targets")"
timeout 5 xclip -o -selection clipboard -t image/png >"$E2E_TMP/out.png"
/usr/bin/python3 - "$E2E_TMP/out.png" <<'PY' || fail "the copied PNG is not the picture"
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
assert im.size == (32, 32), im.size
quadrants = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (128, 128, 128)]
for y in range(32):
    for x in range(32):
        want = quadrants[(y // 16) * 2 + x // 16]
        if x == y:
            want = tuple(255 - c for c in want)
        assert im.getpixel((x, y)) == want, (x, y, im.getpixel((x, y)), want)
PY

# ---- paste in: a PNG offered by xclip ----
convert -size 40x30 xc:'#00ff00' -fill '#ff00ff' -draw 'point 0,0' "$E2E_TMP/in.png"
spawn timeout 30 xclip -quiet -i -selection clipboard -t image/png "$E2E_TMP/in.png" >/dev/null 2>&1
XCLIP_PID=$LAST_PID
wait_until 5 sh -c "xclip -o -selection clipboard -t TARGETS | grep -qx image/png"
xdotool key v
log_has "$LOG" '^paste 40x30 first ff00ff'
[ "$(pixel_at "$CX" "$CY")" = ff00ff ] || fail "the pasted image's first pixel is not on screen"
[ "$(pixel_at $((CX + 39)) $((CY + 29)))" = 00ff00 ] || fail "the pasted image's last pixel is not on screen"
kill "$XCLIP_PID" 2>/dev/null || true

# ---- the cursor, as XFixes reads it ----
xdotool mousemove $((CX + 100)) $((CY + 100)) key x
log_has "$LOG" '^cursor set$'
cursor_header_is() { "$PROBE" cursor >"$E2E_TMP/cursor" && [ "$(head -n1 "$E2E_TMP/cursor")" = "$1" ]; }
cursor_is_empty() { "$PROBE" cursor >"$E2E_TMP/cursor" && ! tail -n +2 "$E2E_TMP/cursor" | contains '[#o]'; }
wait_until 5 cursor_header_is "cursor 32x32 hot 16,16" || fail "cursor: $(head -n1 "$E2E_TMP/cursor")"
[ "$(sed -n 2p "$E2E_TMP/cursor")" = "################################" ] || fail "the inverting outline is not black"
[ "$(sed -n 3p "$E2E_TMP/cursor" | cut -c1-3)" = "#oo" ] || fail "the outline has no white edge"
[ "$(sed -n 7p "$E2E_TMP/cursor" | cut -c6)" = "o" ] || fail "the white pixel is not white"
[ "$(sed -n 18p "$E2E_TMP/cursor" | cut -c17)" = "#" ] || fail "the black pixel is not black"
xdotool key n
wait_until 5 cursor_is_empty || fail "the empty cursor shows something"

# ---- a grab that follows the pointer over another client's window ----
OTHER_LOG="$E2E_TMP/other.log"
spawn timeout 60 "$PROBE" demo "Other window" 560 100 >"$OTHER_LOG" 2>&1
wait_until 30 managed_window "Other window" || fail "the other window was never shown"
OTHER=$(managed_window "Other window")
client_geometry "$OTHER"
OX=$X OY=$Y
xdotool windowactivate --sync "$WIN" mousemove $((CX + 50)) $((CY + 50)) key g
log_has "$LOG" '^grab 1$'
xdotool mousemove $((OX + 20)) $((OY + 20)) sleep 0.1 mousemove $((OX + 390)) $((OY + 300))
log_has "$LOG" "^sample $((OX + 20)) $((OY + 20)) ff0000 whole"
log_has "$LOG" "^sample $((OX + 390)) $((OY + 300)) 808080 whole"
xdotool mousemove 0 0
log_has "$LOG" '^sample 0 0 [0-9a-f]{6} clipped'
xdotool click 1
log_has "$LOG" '^ungrab$'

# ---- minimise and maximise, both ways ----
xdotool windowminimize --sync "$WIN"
log_has "$LOG" '^event state .* state minimized'
xdotool windowactivate --sync "$WIN"
log_has "$LOG" '^event state .* state normal'
xdotool key m
maximized() { xprop -id "$WIN" _NET_WM_STATE | contains MAXIMIZED_HORZ; }
wait_until 5 maximized || fail "maximise was not passed on"
log_has "$LOG" '^configured 0 0 1024 768'

# ---- the window manager's close request ----
xdotool key alt+F4
log_has "$LOG" '^event close'
log_has "$LOG" '^closing$'
wait_until 5 sh -c "! kill -0 $PROBE_PID" || fail "the probe did not end after its close request"
echo "PASS"
