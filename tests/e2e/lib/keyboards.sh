# The editor under German, French and Russian keyboard layouts, typed into by key codes as
# a keyboard would (sourced after lib/x11.sh, with the display and a window manager up; $WM
# names it): Alt+F opens File on each (on the Russian one by the key's place, and the item
# is chosen by the place of its letter), dead keys compose, AltGr types its characters and,
# tapped alone, never enters the menu bar, and what is typed into the Save As name field
# becomes the file's name on disk. The editor is closed at the end.
need xdotool xprop xwininfo setxkbmap import compare wmctrl
start_editor

# Key codes of the evdev driver, by place on a 105-key keyboard.
LALT=64 ALTGR=108
below_menu_bar() { import -window root -crop "60x50+$((WX + 2))+$((WY + 22))" "$E2E_TMP/$1.png"; }
# Alt+F by its place; the File menu must drop down below the menu bar.
open_file_menu() {
    xdotool windowactivate --sync "$WIN" sleep 0.2
    below_menu_bar closed
    xdotool keydown $LALT key 41 keyup $LALT
    dropped() { below_menu_bar open; ! compare -metric AE "$E2E_TMP/closed.png" "$E2E_TMP/open.png" null: 2>/dev/null; }
    wait_until 5 dropped || fail "$WM, $1: Alt+F did not open the File menu"
}
gone() { ! xdotool search --name "^$1\$" >/dev/null 2>&1; }
# save_as LAYOUT CHOOSE TYPING NAME: Save As from the File menu, a name typed, Enter.
save_as() {
    setxkbmap -layout "$1"
    open_file_menu "$1"
    xdotool $2
    wait_until 10 managed_window "File Save As ..." || fail "$WM, $1: Save As did not open"
    xdotool $3 sleep 0.2 key Return
    wait_until 10 gone "File Save As ..." || fail "$WM, $1: the name was not taken"
    wait_until 10 test -f "$E2E_TMP/editor/$4" ||
        fail "$WM, $1: no file \"$4\"; the folder holds: $(ls "$E2E_TMP/editor" | tr '\n' ' ')"
}

# German: ^ (dead) e, AltGr+q @, ü, ß, AltGr++ ~; then AltGr+< alone in the edit field.
save_as de "key 38" "key 49 key 26 keydown $ALTGR key 24 keyup $ALTGR key 34 key 20 keydown $ALTGR key 35 keyup $ALTGR" \
    "ê@üß~.ico"
# French: ^ (dead) e, AltGr+à @, é, ç; 'a' sits where the US layout has Q.
save_as fr "key 24" "key 34 key 26 keydown $ALTGR key 19 keyup $ALTGR key 11 key 18" "ê@éç.ico"
# Russian: the menu by Alt+F's place, Save As by the place of its A; a Cyrillic letter
# types itself into the name.
save_as ru "key 38" "key 10 key 26 key 11" "1у2.ico"

# AltGr tapped alone, and AltGr after a key without a Latin symbol, leave the menu bar
# closed: Down would open the File menu from a lit bar.
setxkbmap -layout de
xdotool windowactivate --sync "$WIN" sleep 0.2
below_menu_bar closed
xdotool key $ALTGR sleep 0.3 key Down sleep 0.3
below_menu_bar after
compare -metric AE "$E2E_TMP/closed.png" "$E2E_TMP/after.png" null: 2>/dev/null || fail "$WM: AltGr tapped alone entered the menu bar"
xdotool key 34 key $ALTGR keydown $ALTGR key 94 keyup $ALTGR sleep 0.5
below_menu_bar after
compare -metric AE "$E2E_TMP/closed.png" "$E2E_TMP/after.png" null: 2>/dev/null || fail "$WM: AltGr opened a menu"
xdotool key Down sleep 0.3
below_menu_bar after
compare -metric AE "$E2E_TMP/closed.png" "$E2E_TMP/after.png" null: 2>/dev/null || fail "$WM: AltGr selected the menu bar"
setxkbmap -layout us
xdotool key Escape
wmctrl -i -c "$WIN"
wait_until 10 sh -c "! kill -0 $APP_PID" || fail "the editor did not end after the keyboard checks"
echo "$WM: German, French and Russian layouts; AltGr alone"
