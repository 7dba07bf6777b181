# Shared by the X11 end-to-end tests (sourced, not run): a private Xvfb found through
# -displayfd, openbox, waiting with limits, and cleaning up only what the test started.
set -euo pipefail
# The tests measure the program's windows in screen pixels at scale 1 unless they choose one.
unset MORVANE_SCALE

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/morvane-e2e.XXXXXX")
# The recovery files of editors ended by a test stay with that test.
export XDG_STATE_HOME="$E2E_TMP/state"
E2E_PIDS=()
PROBE="$MORVANE_BINARY_DIR/tools/x11probe/x11probe"

# A hangup first: an editor with unsaved changes answers SIGTERM with its save question, and
# behind `timeout` the SIGKILL below would not reach it; a hangup (forwarded by timeout) ends
# it at once.
e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill -HUP "$pid" 2>/dev/null || true; done
    for pid in "${E2E_PIDS[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    for pid in "${E2E_PIDS[@]}"; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
        kill -KILL "$pid" 2>/dev/null || true
    done
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    local log
    for log in "$E2E_TMP"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log"):"; tail -n 8 "$log"; } >&2
    done
    exit 1
}

# Skips where the X tools are missing: status 77, which CTest reports as a skip.
need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
    done
}

# Runs a command in the background and remembers its pid for the cleanup.
spawn() {
    "$@" &
    E2E_PIDS+=($!)
    LAST_PID=$!
}

# wait_until SECONDS COMMAND...: polls the command every 20 ms until it succeeds.
wait_until() {
    local limit=$1; shift
    local end=$((SECONDS + limit))
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.02
    done
}

start_xvfb() {
    local file="$E2E_TMP/displayfd"
    : >"$file"
    spawn Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp -noreset 3>"$file" 2>"$E2E_TMP/xvfb.log"
    XVFB_PID=$LAST_PID
    wait_until 30 grep -q . "$file" || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$file")"
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | contains 'window id'; }

start_openbox() {
    spawn openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1
    wait_until 30 wm_running || fail "openbox did not take the screen"
}

# IceWM with its task bar (the work area is the screen less the bar), its settings from a
# folder of the test's own.
start_icewm() {
    mkdir -p "$E2E_TMP/icewm"
    ICEWM_PRIVCFG="$E2E_TMP/icewm" spawn icewm >"$E2E_TMP/icewm.log" 2>&1
    wait_until 30 wm_running || fail "IceWM did not take the screen"
}

# xfwm4 with its compositor on. It keeps its settings in xfconf, reached over a session bus
# of the test's own (whose daemon starts xfconfd); without that it starts with no frames.
start_xfwm4() {
    need dbus-daemon
    local bus="$E2E_TMP/bus" child
    mkdir -p "$E2E_TMP/xfce"
    : >"$bus"
    spawn dbus-daemon --session --nofork --nosyslog --print-address=3 3>"$bus" 2>"$E2E_TMP/dbus.log"
    local daemon=$LAST_PID
    wait_until 10 grep -q . "$bus" || fail "the session bus did not start"
    export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$bus") NO_AT_BRIDGE=1 XDG_CONFIG_HOME="$E2E_TMP/xfce"
    spawn xfwm4 --compositor=on --sm-client-disable >"$E2E_TMP/xfwm4.log" 2>&1
    wait_until 30 wm_running || fail "xfwm4 did not take the screen"
    wait_until 10 compositing || fail "xfwm4 did not turn its compositor on"
    # xfconfd, started by the bus for xfwm4, goes with it.
    for child in $(pgrep -P "$daemon"); do E2E_PIDS+=("$child"); done
}

# Whether a compositing manager holds the screen's _NET_WM_CM_S0 selection.
compositing() { "$PROBE" owner _NET_WM_CM_S0; }

# start_wm NAME: openbox, icewm or xfwm4.
start_wm() { "start_$1"; }

# start_desktop NAME SIZE: the screen and window manager NAME that the editor's suites of
# lib/ parts run on, as WM; skips (77) where the manager or the editor is missing.
start_desktop() {
    need Xvfb "$1"
    [ -x "$MORVANE_BINARY_DIR/morvane" ] || { echo "SKIP: the editor is not built"; exit 77; }
    WM=$1
    start_xvfb "$2"
    start_wm "$1"
}

# Sets WA_X WA_Y WA_W WA_H: the window manager's work area (the screen less its panels).
work_area() {
    read -r WA_X WA_Y WA_W WA_H _ < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
    [ -n "${WA_H:-}" ] || fail "the window manager names no work area"
}

# The window id of a window whose name is exactly $1, once the window manager has framed
# and shown it.
managed_window() {
    local id
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n1)
    [ -n "$id" ] && xprop -id "$id" _NET_FRAME_EXTENTS | contains '=' && xprop -id "$id" WM_STATE | contains Normal &&
        echo "$id"
}

# log_has FILE PATTERN: waits up to five seconds for a line matching the pattern.
log_has() { wait_until 5 grep -q -E "$2" "$1" || fail "expected /$2/ in $1; it holds: $(tail -n 5 "$1")"; }

# The colour of a screen pixel as rrggbb, from a screenshot of the root window.
pixel_at() {
    import -window root "$E2E_TMP/shot.png"
    convert "$E2E_TMP/shot.png" -format "%[hex:p{$1,$2}]" info: | cut -c1-6 | tr 'A-F' 'a-f'
}

# Sets X, Y (the client area's screen position), WIDTH and HEIGHT of a window.
client_geometry() {
    local info
    info=$(xwininfo -id "$1")
    X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    WIDTH=$(awk '/Width:/ {print $2}' <<<"$info")
    HEIGHT=$(awk '/Height:/ {print $2}' <<<"$info")
}

# start_editor [ARG...]: copies the editor and its help file into a folder of its own
# ($E2E_TMP/editor, so that its settings file is written there), starts it there with the
# arguments (its output in $E2E_TMP/editor.log, ended after EDITOR_SECONDS, default 180),
# waits until the window manager shows its window, and sets APP_PID, WIN, and WX WY for
# the top-left of its client area.
start_editor() {
    mkdir -p "$E2E_TMP/editor"
    cp "$MORVANE_BINARY_DIR/morvane" "$MORVANE_BINARY_DIR/morvanik.hlp" "$E2E_TMP/editor/"
    (cd "$E2E_TMP/editor" && exec timeout -s HUP "${EDITOR_SECONDS:-180}" ./morvane "$@") >"$E2E_TMP/editor.log" 2>&1 &
    E2E_PIDS+=($!)
    APP_PID=$!
    wait_until 30 managed_window "Morvane" || fail "the editor's window was never framed and shown"
    WIN=$(managed_window "Morvane")
    client_geometry "$WIN"
    WX=$X WY=$Y
}

# `... | contains PATTERN`: grep -q that reads all of its input first, so the writer never
# dies of a closed pipe (which pipefail would count as a failure).
contains() {
    local text
    text=$(cat)
    grep -q "$@" <<<"$text"
}
