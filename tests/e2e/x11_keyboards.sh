#!/usr/bin/env bash
# The editor under German, French and Russian keyboard layouts, typed into by key codes as
# a keyboard would: Alt+F opens File on each (on the Russian one by the key's place), dead
# keys compose, AltGr types its characters without ever opening the menu bar, and what is
# typed into the Save As name field becomes the file's name on disk.
source "$(dirname "$0")/lib/x11.sh"
need Xvfb openbox xdotool xprop xwininfo setxkbmap import compare
[ -x "$MORVANE_BINARY_DIR/morvane" ] || { echo "SKIP: the editor is not built"; exit 77; }

start_xvfb 1024x768x24
start_openbox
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
    wait_until 5 dropped || fail "$1: Alt+F did not open the File menu"
}
gone() { ! xdotool search --name "^$1\$" >/dev/null 2>&1; }
# save_as LAYOUT CHOOSE TYPING NAME: Save As from the File menu, a name typed, Enter.
save_as() {
    setxkbmap -layout "$1"
    open_file_menu "$1"
    xdotool $2
    wait_until 10 managed_window "File Save As ..." || fail "$1: Save As did not open"
    xdotool $3 sleep 0.2 key Return
    wait_until 10 gone "File Save As ..." || fail "$1: the name was not taken"
    wait_until 10 test -f "$E2E_TMP/editor/$4" ||
        fail "$1: no file \"$4\"; the folder holds: $(ls "$E2E_TMP/editor" | tr '\n' ' ')"
}

# German: ^ (dead) e, AltGr+q @, ü, ß, AltGr++ ~; then AltGr+< alone in the edit field.
save_as de "key 38" "key 49 key 26 keydown $ALTGR key 24 keyup $ALTGR key 34 key 20 keydown $ALTGR key 35 keyup $ALTGR" \
    "ê@üß~.ico"
# French: ^ (dead) e, AltGr+à @, é, ç; 'a' sits where the US layout has Q.
save_as fr "key 24" "key 34 key 26 keydown $ALTGR key 19 keyup $ALTGR key 11 key 18" "ê@éç.ico"
# Russian: the menu by Alt+F's place; Cyrillic letters are not in the program's code page
# and type nothing, the digits do.
save_as ru "key Down Down Down Return" "key 10 key 26 key 11" "12.ico"

# AltGr alone, and AltGr after a key without a Latin symbol, leave the menu bar closed.
setxkbmap -layout de
xdotool windowactivate --sync "$WIN" sleep 0.2
below_menu_bar closed
xdotool key 34 key $ALTGR keydown $ALTGR key 94 keyup $ALTGR sleep 0.5
below_menu_bar after
compare -metric AE "$E2E_TMP/closed.png" "$E2E_TMP/after.png" null: 2>/dev/null || fail "AltGr opened a menu"
xdotool key Down sleep 0.3
below_menu_bar after
compare -metric AE "$E2E_TMP/closed.png" "$E2E_TMP/after.png" null: 2>/dev/null || fail "AltGr selected the menu bar"
echo "PASS"
