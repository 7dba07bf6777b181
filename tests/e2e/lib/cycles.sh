# The editor's main window under a window manager (sourced after lib/x11.sh, with the
# display and the window manager up; $WM names it): minimised and restored, maximised and restored, resized by its frame and closed,
# CYCLES times each (DEFAULT_CYCLES, else 3; MORVANE_E2E_CYCLES overrides both), with the
# geometry read from xwininfo. A maximised window, frame included, covers exactly the work
# area the window manager names; every cycle ends where it began.
CYCLES=${MORVANE_E2E_CYCLES:-${DEFAULT_CYCLES:-3}}
need xdotool wmctrl xprop xwininfo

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
# Sets FL FR FT FB: the frame's widths, as the window manager reports them.
frame_extents() {
    read -r FL FR FT FB < <(xprop -id "$WIN" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    [ -n "${FB:-}" ] || fail "no _NET_FRAME_EXTENTS on the window"
}
# Whether the maximised window fills the work area: its frame covers all of it, and its
# client area lies inside it. A window manager may push a maximised window's borders past
# the work area's edges, off the screen or under its own task bar; USED says what it covers.
fills_work_area() {
    local x y w h
    read -r x y w h < <(settled)
    frame_extents
    USED="frame $((x - FL)) $((y - FT)) $((x + w + FR)) $((y + h + FB)), client $x $y $((x + w)) $((y + h))"
    ((x - FL <= WA_X && y - FT <= WA_Y && x + w + FR >= WA_R && y + h + FB >= WA_B)) &&
        ((x >= WA_X && y >= WA_Y && x + w <= WA_R && y + h <= WA_B))
}

start_editor
START=$(settled)
[[ "$START" =~ ^-?[0-9]+\ -?[0-9]+\ [0-9]+\ [0-9]+$ ]] || fail "no geometry of the window: \"$START\""
work_area
WA_R=$((WA_X + WA_W)) WA_B=$((WA_Y + WA_H))

for i in $(seq "$CYCLES"); do
    xdotool windowminimize "$WIN"
    wait_until 10 iconic || fail "$WM, cycle $i: the window was not minimised"
    [ "$(settled)" = "$START" ] || fail "$WM, cycle $i: minimised, the X window is at $(geometry), not $START"
    wmctrl -i -a "$WIN"
    wait_until 10 normal || fail "$WM, cycle $i: the window was not restored"
    [ "$(settled)" = "$START" ] || fail "$WM, cycle $i: restored at $(geometry), not $START"
done
echo "$WM: minimise and restore, $CYCLES cycles at $START"

for i in $(seq "$CYCLES"); do
    wmctrl -i -r "$WIN" -b add,maximized_vert,maximized_horz
    wait_until 10 state_has MAXIMIZED_HORZ || fail "$WM, cycle $i: the window was not maximised"
    wait_until 10 state_has MAXIMIZED_VERT || fail "$WM, cycle $i: the window was maximised only across"
    MAX=$(settled)
    fills_work_area || fail "$WM, cycle $i: maximised, the window does not fill the work area $WA_X $WA_Y $WA_R $WA_B: $USED"
    wmctrl -i -r "$WIN" -b remove,maximized_vert,maximized_horz
    wait_until 10 state_lacks MAXIMIZED_HORZ || fail "$WM, cycle $i: the window stayed maximised"
    [ "$(settled)" = "$START" ] || fail "$WM, cycle $i: unmaximised at $(geometry), not $START (maximised: $MAX)"
done
echo "$WM: maximise and restore, $CYCLES cycles; the work area $WA_X $WA_Y $WA_R $WA_B, maximised $USED"

# The frame's bottom-right corner dragged out by 40 x 30 pixels and back, as a user would.
drag_corner() {
    local x y w h
    read -r x y w h < <(settled)
    frame_extents
    local cx=$((x + w + FR - 2)) cy=$((y + h + FB - 2))
    ((FR < 3)) && cx=$((x + w + FR - 1))
    ((FB < 3)) && cy=$((y + h + FB - 1))
    xdotool mousemove "$cx" "$cy" sleep 0.2 mousedown 1 sleep 0.1 mousemove $((cx + $1 / 2)) $((cy + $2 / 2)) \
        sleep 0.1 mousemove $((cx + $1)) $((cy + $2)) sleep 0.2 mouseup 1
}
read -r SX SY SW SH <<<"$START"
for i in $(seq "$CYCLES"); do
    drag_corner 40 30
    grown() { [ "$(geometry)" = "$SX $SY $((SW + 40)) $((SH + 30))" ]; }
    wait_until 10 grown || fail "$WM, cycle $i: dragging the frame gave $(geometry), not $SX $SY $((SW + 40)) $((SH + 30))"
    drag_corner -40 -30
    back() { [ "$(geometry)" = "$START" ]; }
    wait_until 10 back || fail "$WM, cycle $i: dragging the frame back gave $(geometry), not $START"
done
echo "$WM: frame resize by 40 x 30 and back, $CYCLES cycles"

# Closed by the window manager with nothing changed: the editor ends at once, with status 0,
# and the next one starts where the last one was.
for i in $(seq "$CYCLES"); do
    [ "$i" -eq 1 ] || start_editor
    SINCE=$(date +%s%N)
    wmctrl -i -c "$WIN"
    wait_until 10 sh -c "! kill -0 $APP_PID" || fail "$WM, cycle $i: the editor runs on after its window closed"
    ENDED=$((($(date +%s%N) - SINCE) / 1000000))
    status=0
    wait "$APP_PID" || status=$?
    [ "$status" -eq 0 ] || fail "$WM, cycle $i: the editor ended with $status after the close"
done
echo "$WM: close, $CYCLES cycles; the last ended ${ENDED} ms after the close request"
