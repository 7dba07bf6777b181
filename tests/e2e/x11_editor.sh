#!/usr/bin/env bash
# The editor in a real window under Xvfb and openbox, driven by xdotool: a menu opened with
# the mouse, the About box chosen and closed with Enter, a stroke in the grid, then closing
# through the window manager with each answer of the save question, and the window's
# placement kept in the settings file beside the program.
source "$(dirname "$0")/lib/x11.sh"
need Xvfb openbox xdotool xprop xwininfo import convert
[ -x "$MORVANE_BINARY_DIR/morvane" ] || { echo "SKIP: the editor is not built"; exit 77; }

start_xvfb 1024x768x24
start_openbox
start_editor

# ---- the Help menu with the mouse (our menu bar is the top of the X window), then About ----
gone() { ! xdotool search --name "^$1\$" >/dev/null 2>&1; }
xdotool mousemove $((WX + 220)) $((WY + 9)) click 1 sleep 0.3 key a
wait_until 30 managed_window "About Morvane" || fail "About Morvane never showed"
ABOUT=$(managed_window "About Morvane")
xprop -id "$ABOUT" WM_TRANSIENT_FOR | contains "$(printf '0x%x' "$WIN")" || fail "the About box is not transient for the editor"
xdotool windowactivate --sync "$ABOUT" key Escape sleep 0.3
gone "About Morvane" && fail "Escape closed the About box"
xdotool key Return
wait_until 5 gone "About Morvane" || fail "Enter did not close the About box"

# ---- a stroke with the pencil: the image now has changes ----
xdotool windowactivate --sync "$WIN" mousemove $((WX + 150)) $((WY + 150)) click 1
painted() { [ "$(pixel_at $((WX + 150)) $((WY + 150)))" = 000000 ]; }
wait_until 5 painted || fail "the pencil painted no black cell"

# ---- closing through the window manager asks; Cancel keeps the editor, No ends it ----
two_windows() { [ "$(xdotool search --name '^Morvane$' | wc -l)" -ge 2 ]; }
one_window() { [ "$(xdotool search --name '^Morvane$' | wc -l)" -eq 1 ]; }
xdotool key alt+F4
wait_until 30 two_windows || fail "closing did not ask whether to save"
xdotool key Escape
wait_until 5 one_window || fail "Escape did not answer the save question"
kill -0 "$APP_PID" || fail "Cancel ended the editor"
[ ! -e "$E2E_TMP/editor/morvanik.ini" ] || fail "Cancel wrote the settings file"
xdotool windowactivate --sync "$WIN" key alt+F4
wait_until 30 two_windows || fail "closing again did not ask"
xdotool key n
wait_until 30 sh -c "! kill -0 $APP_PID" || fail "the editor did not end after No"
status=0
wait "$APP_PID" || status=$?
[ "$status" -eq 0 ] || fail "the editor ended with $status"
grep -q '^XSIZE=' "$E2E_TMP/editor/morvanik.ini" || fail "closing did not keep the placement"
echo "PASS"
