#!/usr/bin/env bash
# The editor's window under openbox: minimised, maximised (filling the work area, frame
# included), resized by its frame and closed, three times each by default and twenty with
# MORVANE_E2E_CYCLES=20 (lib/cycles.sh); the program is idle after. Then another program destroys the window: the editor ends with a message.
source "$(dirname "$0")/lib/x11.sh"
need Xvfb openbox
[ -x "$MORVANE_BINARY_DIR/morvane" ] || { echo "SKIP: the editor is not built"; exit 77; }
WM=openbox DEFAULT_CYCLES=3
start_xvfb 1280x1024x24
start_openbox
source "$(dirname "$0")/lib/cycles.sh"

# Idle: over two seconds the program uses a small fraction of one processor.
start_editor
EDITOR=$(pgrep -P "$APP_PID" || echo "$APP_PID")
cpu() { awk '{print $14 + $15}' "/proc/$EDITOR/stat"; }
BEFORE=$(cpu)
sleep 2
USED=$(( $(cpu) - BEFORE ))
echo "idle: $USED ticks of the processor in two seconds"
[ "$USED" -lt 40 ] || fail "the program used $USED ticks of the processor in two idle seconds"
kill -0 "$APP_PID" || fail "the editor ended"

xdotool windowclose "$WIN"
wait_until 10 sh -c "! kill -0 $APP_PID" || fail "the editor runs on without its window"
status=0
wait "$APP_PID" || status=$?
[ "$status" -eq 1 ] || fail "the editor ended with $status, expected 1"
grep -q 'another program destroyed a window of Morvane on the X display' "$E2E_TMP/editor.log" ||
    fail "no clear message: $(cat "$E2E_TMP/editor.log")"
echo "PASS"
