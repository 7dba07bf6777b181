#!/usr/bin/env bash
# Names outside Windows-1252 on X11: the editor, kept in a folder named in Cyrillic (its help
# file and settings file beside it), is started in another such folder with a Cyrillic name
# on its command line in another case. The window manager shows the title with the name as
# it is on the disk; a CJK name typed into Save As becomes the file's name; closing writes
# the settings file into the program's own folder. No warning about the help file comes up.
source "$(dirname "$0")/lib/x11.sh"
need Xvfb openbox xdotool xprop
[ -x "$MORVANE_BINARY_DIR/morvane" ] || { echo "SKIP: the editor is not built"; exit 77; }

folder="$E2E_TMP/Рисунки"
program="$folder/Программа"
mkdir -p "$program"
cp "$MORVANE_BINARY_DIR/morvane" "$MORVANE_BINARY_DIR/morvanik.hlp" "$program/"
cp "$MORVANE_CORPUS_DIR/files/checker.ico" "$folder/Привет.ico"

start_xvfb 1024x768x24
start_openbox
(cd "$folder" && exec timeout 120 "$program/morvane" привет) >"$E2E_TMP/editor.log" 2>&1 &
E2E_PIDS+=($!)
wait_until 30 managed_window "Morvane - Привет.ico" || fail "no window titled \"Morvane - Привет.ico\""
WIN=$(managed_window "Morvane - Привет.ico")
xprop -id "$WIN" _NET_WM_NAME | contains '"Morvane - Привет.ico"' || fail "_NET_WM_NAME: $(xprop -id "$WIN" _NET_WM_NAME)"
# A message box (the help file missing, a file refused) would be a window named "Morvane".
sleep 0.5
! xdotool search --name '^Morvane$' >/dev/null 2>&1 || fail "a message box came up at start"

xdotool windowactivate --sync "$WIN" key alt+f sleep 0.2 key a
wait_until 10 managed_window "File Save As ..." || fail "Save As did not open"
xdotool type --delay 50 "日本語"
xdotool key Return
wait_until 10 test -f "$folder/日本語.ico" || fail "no file 日本語.ico; the folder holds: $(ls "$folder" | tr '\n' ' ')"
wait_until 10 managed_window "Morvane - 日本語.ico" || fail "the title did not follow the saved name"
cmp -s "$folder/日本語.ico" "$folder/Привет.ico" || fail "the file saved differs from the one opened"

xdotool windowactivate --sync "$WIN" key alt+F4
wait_until 10 test -f "$program/morvanik.ini" || fail "no settings file in the program's folder: $(ls "$program" | tr '\n' ' ')"
echo "PASS"
