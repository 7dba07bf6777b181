#!/usr/bin/env bash
# The clipboard's planned failures on a real X display under Xvfb and openbox: with the
# loader's --fail "clipboard-open" the first Copy shows its message box and puts nothing on
# the X clipboard, the editor runs on after the box is answered, and the next Copy offers
# the selection to other programs. Edit-grid cell (c, r) lies at (WX + 80 + 6c, WY + 104 + 6r)
# of the X client.
source "$(dirname "$0")/lib/x11.sh"
need Xvfb openbox xdotool xclip xprop
[ -x "$MORVANE_BINARY_DIR/morvane" ] || { echo "SKIP: the editor is not built"; exit 77; }

start_xvfb 1024x768x24
start_openbox
start_editor --fail "clipboard-open"
cell() { echo "$((WX + 80 + 6 * $1)) $((WY + 104 + 6 * $2))"; }
windows_named_morvane() { xdotool search --name '^Morvane$' 2>/dev/null | wc -l; }
offers() { timeout 2 xclip -o -selection clipboard -t TARGETS 2>/dev/null | contains -x "$1"; }

xdotool windowactivate --sync "$WIN"
xdotool mousemove "$((WX + 163))" "$((WY + 76))" click 1  # the select tool
# shellcheck disable=SC2046
xdotool mousemove $(cell 3 4) mousedown 1 mousemove $(cell 4 6) mousemove $(cell 6 9) mouseup 1
xdotool key ctrl+Insert
wait_until 30 sh -c "[ \$(xdotool search --name '^Morvane\$' | wc -l) -ge 2 ]" || fail "the failed Copy showed no message box"
! offers image/png || fail "the failed Copy put a picture on the clipboard"
xdotool key Return
wait_until 10 sh -c "[ \$(xdotool search --name '^Morvane\$' | wc -l) -eq 1 ]" || fail "the message box did not close"
kill -0 "$APP_PID" || fail "the editor ended after the message"
xdotool windowactivate --sync "$WIN"
xdotool key ctrl+Insert
wait_until 5 offers image/png || fail "the next Copy offers no image/png"
[ "$(windows_named_morvane)" -eq 1 ] || fail "the next Copy showed a message box"
echo "PASS"
