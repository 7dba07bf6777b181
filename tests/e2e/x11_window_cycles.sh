#!/usr/bin/env bash
# The editor's window under openbox, minimised and restored, maximised and restored twenty
# times each by the window manager: the X window keeps its geometry while minimised, comes
# back exactly where and as large as it was after every cycle, and the program is idle after.
# Then another program destroys the window: the editor ends with a message.
source "$(dirname "$0")/lib/x11.sh"
need Xvfb openbox xdotool wmctrl xprop xwininfo
[ -x "$MORVANE_BINARY_DIR/morvane" ] || { echo "SKIP: the editor is not built"; exit 77; }

start_xvfb 1024x768x24
start_openbox
start_editor

geometry() { client_geometry "$WIN"; echo "$X $Y $WIDTH $HEIGHT"; }
state_has() { xprop -id "$WIN" _NET_WM_STATE | contains "$1"; }
state_lacks() { ! xprop -id "$WIN" _NET_WM_STATE | contains "$1"; }
iconic() { xprop -id "$WIN" WM_STATE | contains Iconic; }
normal() { xprop -id "$WIN" WM_STATE | contains Normal; }
# The geometry once it has held still for a moment (the window manager may still be moving it).
settled() {
    local last now
    last=$(geometry)
    for _ in $(seq 50); do
        sleep 0.1
        now=$(geometry)
        [ "$now" = "$last" ] && { echo "$now"; return; }
        last=$now
    done
    echo "$now"
}
START=$(settled)
[[ "$START" =~ ^-?[0-9]+\ -?[0-9]+\ [0-9]+\ [0-9]+$ ]] || fail "no geometry of the window: \"$START\""

for i in $(seq 20); do
    xdotool windowminimize "$WIN"
    wait_until 10 iconic || fail "cycle $i: the window was not minimised"
    [ "$(settled)" = "$START" ] || fail "cycle $i: minimised, the X window is at $(geometry), not $START"
    wmctrl -i -a "$WIN"
    wait_until 10 normal || fail "cycle $i: the window was not restored"
    [ "$(settled)" = "$START" ] || fail "cycle $i: restored at $(geometry), not $START"
done
echo "minimise and restore: 20 cycles at $START"

for i in $(seq 20); do
    wmctrl -i -r "$WIN" -b add,maximized_vert,maximized_horz
    wait_until 10 state_has MAXIMIZED_HORZ || fail "cycle $i: the window was not maximised"
    MAX=$(settled)
    [[ "$MAX" =~ ^-?[0-9]+\ -?[0-9]+\ [0-9]+\ [0-9]+$ ]] || fail "cycle $i: no geometry of the maximised window"
    [ "$MAX" != "$START" ] || fail "cycle $i: maximised, the window kept its size"
    wmctrl -i -r "$WIN" -b remove,maximized_vert,maximized_horz
    wait_until 10 state_lacks MAXIMIZED_HORZ || fail "cycle $i: the window stayed maximised"
    [ "$(settled)" = "$START" ] || fail "cycle $i: unmaximised at $(geometry), not $START (maximised: $MAX)"
done
echo "maximise and restore: 20 cycles at $START, maximised $MAX"

# Idle: over two seconds the program uses a small fraction of one processor.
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
