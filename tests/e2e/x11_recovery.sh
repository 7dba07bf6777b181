#!/usr/bin/env bash
# Unsaved work survives every abrupt end under X: SIGTERM writes the recovery file at once and
# asks the save question as the end of a session does (No ends the editor and removes the
# file); the X server stopped under the editor, xkill and another client destroying its
# window each leave the file, and the next start asks to restore it.
source "$(dirname "$0")/lib/x11.sh"
need Xvfb openbox xdotool xprop xwininfo import convert
[ -x "$MORVANE_BINARY_DIR/morvane" ] || { echo "SKIP: the editor is not built"; exit 77; }
STATE="$XDG_STATE_HOME/morvane"

recovery_files() { find "$STATE" -name 'recovery-*.ico' 2>/dev/null | wc -l; }
has_recovery() { [ "$(recovery_files)" -ge 1 ]; }
two_windows() { [ "$(xdotool search --name '^Morvane$' | wc -l)" -ge 2 ]; }
# A pencil stroke: the untitled image now has changes.
paint() {
    xdotool windowactivate --sync "$WIN" mousemove $((WX + 150)) $((WY + 150)) click 1
    painted() { [ "$(pixel_at $((WX + 150)) $((WY + 150)))" = 000000 ]; }
    wait_until 5 painted || fail "the pencil painted no black cell"
    sleep 0.2
}
# SIGTERM goes to the editor itself, not to the timeout around it: timeout passes a signal on
# to its child and to its whole process group as well, and a second SIGTERM ends the editor
# at once, before it asks.
term_editor() { kill -TERM $(cat "/proc/$APP_PID/task/$APP_PID/children"); }
ended_with() {
    local status=0
    wait "$APP_PID" || status=$?
    [ "$status" -eq "$1" ] || fail "$2: the editor ended with $status, expected $1"
}

start_xvfb 1024x768x24
start_openbox

# ---- SIGTERM: the file at once, then the save question; No ends it and the file goes ----
start_editor
paint
term_editor
wait_until 10 has_recovery || fail "SIGTERM wrote no recovery file"
wait_until 30 two_windows || fail "SIGTERM did not ask whether to save"
BOX=$(xdotool search --name '^Morvane$' | grep -v "^$WIN\$" | head -n1)
xdotool windowactivate --sync "$BOX" key n
ended_with 0 "No to the save question"
[ "$(recovery_files)" -eq 0 ] || fail "the recovery file stayed after No: $(ls -a "$STATE")"

# ---- xkill and a destroyed window: the editor ends, its changes stay ----
for how in windowkill windowclose; do
    start_editor
    paint
    xdotool "$how" "$WIN"
    ended_with 1 "$how"
    [ "$(recovery_files)" -eq 1 ] || fail "$how left $(recovery_files) recovery files"
    rm -f "$STATE"/recovery-*.ico
done

# ---- the display stopped under the editor, then the question at the next start ----
start_editor
paint
kill -KILL "$XVFB_PID"
ended_with 1 "the display stopped"
[ "$(recovery_files)" -eq 1 ] || fail "the lost display left $(recovery_files) recovery files"
start_xvfb 1024x768x24
start_openbox
mkdir -p "$E2E_TMP/editor"
cp "$MORVANE_BINARY_DIR/morvane" "$MORVANE_BINARY_DIR/morvanik.hlp" "$E2E_TMP/editor/"
(cd "$E2E_TMP/editor" && exec timeout -s HUP 120 ./morvane) >"$E2E_TMP/editor.log" 2>&1 &
E2E_PIDS+=($!)
APP_PID=$!
wait_until 30 managed_window "Morvane" || fail "no window at the next start"
# The question is the "Morvane" window that is transient for another.
question_box() {
    local id
    for id in $(xdotool search --name '^Morvane$'); do
        xprop -id "$id" WM_TRANSIENT_FOR | contains 'window id' && { echo "$id"; return 0; }
    done
    return 1
}
wait_until 30 question_box || fail "the next start did not ask to restore"
xdotool windowactivate --sync "$(question_box)" key y
wait_until 30 managed_window "Morvane - \\[untitled\\]" || fail "Yes did not restore the image"
WIN=$(managed_window "Morvane - \\[untitled\\]")
client_geometry "$WIN"
[ "$(pixel_at $((X + 150)) $((Y + 150)))" = 000000 ] || fail "the restored image lacks the stroke"

# ---- SIGTERM and the display lost together, as at the end of a session: the editor still
# ends, its changes kept (the two writes of the recovery file must not wait on each other) ----
ended_soon() { ! kill -0 "$APP_PID" 2>/dev/null; }
for delay in 0 0.005 0.02; do
    kill -KILL "$XVFB_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
    rm -f "$STATE"/recovery-*.ico
    start_xvfb 1024x768x24
    start_openbox
    start_editor
    paint
    kill -KILL "$XVFB_PID"
    sleep "$delay"
    term_editor 2>/dev/null || true
    wait_until 10 ended_soon || fail "the editor did not end when SIGTERM came $delay s after the display was lost"
    [ "$(recovery_files)" -eq 1 ] || fail "$(recovery_files) recovery files after SIGTERM $delay s after the display lost"
done
echo "PASS"
