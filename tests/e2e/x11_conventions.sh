#!/usr/bin/env bash
# The editor's windows as a desktop expects them, under openbox: its class and instance name,
# its icon for task bars, the ping answered, the user time of its input, the size hints of a
# placed window and of the help viewer, modal dialogs marked as such.
source "$(dirname "$0")/lib/x11.sh"
need Xvfb openbox xdotool xprop xwininfo
[ -x "$MORVANE_BINARY_DIR/morvane" ] || { echo "SKIP: the editor is not built"; exit 77; }

mkdir "$E2E_TMP/editor"
cp "$MORVANE_BINARY_DIR/morvane" "$MORVANE_BINARY_DIR/morvanik.hlp" "$E2E_TMP/editor/"
start_xvfb 800x600x24
start_openbox

# ---- the class, by the program's name and by RESOURCE_NAME ----
for resource in "" iconsmith; do
    (cd "$E2E_TMP/editor" && RESOURCE_NAME=$resource exec ./morvane) >"$E2E_TMP/editor.log" 2>&1 &
    E2E_PIDS+=($!)
    APP_PID=$!
    wait_until 30 managed_window "Morvane" || fail "the editor's window was never framed and shown"
    WIN=$(managed_window "Morvane")
    want="\"${resource:-morvane}\", \"Morvane\""
    xprop -id "$WIN" WM_CLASS | contains -F "$want" || fail "WM_CLASS is $(xprop -id "$WIN" WM_CLASS), expected $want"
    [ -n "$resource" ] || break
done

# ---- the icon: 32 x 32, opaque pixels and transparent ones ----
icon=$(xprop -id "$WIN" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= *//' | tr -d ' ' | tr ',' '\n')
[ "$(sed -n 1p <<<"$icon")" = 32 ] && [ "$(sed -n 2p <<<"$icon")" = 32 ] || fail "the icon is not 32 x 32"
[ "$(wc -l <<<"$icon")" -eq $((2 + 32 * 32)) ] || fail "the icon has $(wc -l <<<"$icon") values"
opaque=$(tail -n +3 <<<"$icon" | awk '$1 >= 4278190080' | wc -l)
clear=$(tail -n +3 <<<"$icon" | awk '$1 == 0' | wc -l)
[ "$opaque" -gt 100 ] && [ "$clear" -gt 0 ] || fail "the icon has $opaque opaque and $clear transparent pixels"

# ---- the ping, the protocols, the user time of input ----
xprop -id "$WIN" WM_PROTOCOLS | contains _NET_WM_PING || fail "the ping is not offered: $(xprop -id "$WIN" WM_PROTOCOLS)"
"$PROBE" ping "$WIN" | contains answered || fail "the ping was not answered"
xdotool windowactivate --sync "$WIN" mousemove --window "$WIN" 200 200 click 1
user_time() { xprop -id "$WIN" _NET_WM_USER_TIME | contains '= [1-9]'; }
wait_until 5 user_time || fail "no user time after a click: $(xprop -id "$WIN" _NET_WM_USER_TIME)"

# ---- hints: the program's position, never the user's; a maximum within the screen ----
hints=$(xprop -id "$WIN" WM_NORMAL_HINTS)
contains "program specified location" <<<"$hints" || fail "no program position: $hints"
! contains "user specified location" <<<"$hints" || fail "a user position: $hints"
if contains "program specified maximum size" <<<"$hints"; then
    read -r mw mh < <(sed -n 's/.*program specified maximum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p' <<<"$hints")
    [ "$mw" -le 800 ] && [ "$mh" -le 600 ] || fail "a maximum of $mw x $mh on an 800 x 600 screen"
fi

# ---- a modal dialog (About) is marked, the help viewer is placed by the window manager ----
xdotool key alt+h sleep 0.3 key a
wait_until 30 managed_window "About Morvane" || fail "About Morvane never showed"
ABOUT=$(managed_window "About Morvane")
xprop -id "$ABOUT" _NET_WM_STATE | contains _NET_WM_STATE_MODAL || fail "About is not modal: $(xprop -id "$ABOUT" _NET_WM_STATE)"
xprop -id "$WIN" _NET_WM_STATE | contains _NET_WM_STATE_MODAL && fail "the main window is marked modal"
xdotool key Return
gone() { ! xdotool search --name "^$1\$" >/dev/null 2>&1; }
wait_until 10 gone "About Morvane" || fail "About did not close"
xdotool windowactivate --sync "$WIN" key alt+h sleep 0.3 key i
viewer() { xdotool search --name '^Help - ' | head -n1; }
wait_until 30 sh -c "xdotool search --name '^Help - ' >/dev/null" || fail "the help viewer never showed"
HELP=$(viewer)
wait_until 10 managed_window "$(xdotool getwindowname "$HELP")" || fail "the help viewer was never framed"
hints=$(xprop -id "$HELP" WM_NORMAL_HINTS)
! contains "specified location" <<<"$hints" || fail "the help viewer asks for a position: $hints"
xprop -id "$HELP" _NET_WM_ICON | contains -v 'not found' || fail "the help viewer shows no icon"
echo "PASS"
