# A clipboard manager that never answers the hand-over (x11probe silent-manager) holds the
# ending editor about a second after its window closes, and no longer (sourced after
# lib/x11.sh with the display and a window manager up; $WM names it; no other clipboard
# manager may run). The linger measured is printed.
need xdotool xclip wmctrl
SILENT_LOG="$E2E_TMP/silent.log"
spawn "$PROBE" silent-manager >"$SILENT_LOG" 2>&1
SILENT_PID=$LAST_PID
log_has "$SILENT_LOG" '^holding$'
start_editor
xdotool windowactivate --sync "$WIN"
# The select tool, and a drag over the edit grid (cell (c, r) at WX + 80 + 6c, WY + 104 + 6r).
xdotool mousemove $((WX + 163)) $((WY + 76)) click 1
xdotool mousemove $((WX + 92)) $((WY + 116)) mousedown 1 mousemove $((WX + 100)) $((WY + 124)) \
    mousemove $((WX + 110)) $((WY + 134)) mouseup 1
xdotool key ctrl+Insert
mine() { timeout 2 xclip -o -selection clipboard -t TARGETS | contains -x image/bmp; }
wait_until 5 mine || fail "$WM: the copy before the silent manager offers no image/bmp"
SINCE=$(date +%s%N)
wmctrl -i -c "$WIN"
wait_until 10 sh -c "! kill -0 $APP_PID" || fail "$WM: the editor did not end"
LINGER=$((($(date +%s%N) - SINCE) / 1000000))
echo "$WM: the editor ended ${LINGER} ms after its window was closed, with a clipboard manager that never answers"
((LINGER >= 900)) || fail "$WM: the editor ended after ${LINGER} ms: it did not wait for the clipboard manager"
((LINGER < 2500)) || fail "$WM: the editor lingered ${LINGER} ms for a clipboard manager that never answers"
kill "$SILENT_PID" 2>/dev/null || true
