# Files dropped onto the editor from another program as a file manager drops them (XDND
# with text/uri-list, from x11probe drop), sourced after lib/x11.sh with the display and a
# window manager up ($WM names it): an icon opens as File, Open opens it, a changed image
# asks first, several files open the first, and anything else is refused by the drag's
# answer, without a message. The editor is closed at the end.
need xdotool xprop xwininfo wmctrl
CORPUS="$MORVANE_CORPUS_DIR/files"
[ -f "$CORPUS/checker.ico" ] || { echo "SKIP: the icon corpus is not at $CORPUS"; exit 77; }
DROPS="$E2E_TMP/drops"
mkdir -p "$DROPS"
cp "$CORPUS/checker.ico" "$DROPS/dropped icon.ico"
cp "$CORPUS/blank.ico" "$DROPS/SECOND.ICO"
echo "not an icon" >"$DROPS/notes.txt"

start_editor
# drop ANSWER FILE...: drops the files on the middle of the editor's client area; the
# source's answer must be ANSWER (taken, refused).
drop() {
    local want=$1 got
    shift
    got=$("$PROBE" drop "$WIN" $((WX + 200)) $((WY + 150)) "$@") || true
    [ "$got" = "$want" ] || fail "$WM: dropping $*: the answer was \"$got\", not \"$want\""
}
titled() { managed_window "$1" >/dev/null; }
# The windows named exactly "Morvane": the main window before its first file, or a box.
boxes() { xdotool search --name '^Morvane$' 2>/dev/null | wc -l; }

drop refused "$DROPS/notes.txt"
sleep 0.3
[ "$(boxes)" -eq 1 ] || fail "$WM: a refused drop showed a message"
drop refused "$DROPS/notes.txt" "$DROPS/dropped icon.ico"
drop taken "$DROPS/dropped icon.ico"
wait_until 10 titled "Morvane - dropped icon.ico" || fail "$WM: the dropped icon did not open"
drop taken "$DROPS/SECOND.ICO" "$DROPS/dropped icon.ico"
wait_until 10 titled "Morvane - SECOND.ICO" || fail "$WM: a drop of two icons did not open the first"

# A changed image: the save question comes first, and No lets the dropped file open.
xdotool mousemove $((WX + 80 + 6 * 5)) $((WY + 104 + 6 * 5)) click 1
drop taken "$DROPS/dropped icon.ico"
wait_until 10 sh -c "[ \$(xdotool search --name '^Morvane\$' | wc -l) -ge 1 ]" || fail "$WM: no save question"
titled "Morvane - SECOND.ICO" || fail "$WM: the dropped file was read before the save question"
xdotool key n
wait_until 10 titled "Morvane - dropped icon.ico" || fail "$WM: after the save question the dropped icon did not open"

wmctrl -i -c "$WIN"
wait_until 10 sh -c "! kill -0 $APP_PID" || fail "$WM: the editor did not end after the drops"
echo "$WM: drops of icons, several files and other files"
