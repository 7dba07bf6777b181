#!/usr/bin/env bash
# The editor under IceWM, with its task bar: its window minimised, maximised (filling
# the work area, frame included), resized by its frame and closed, again and again
# (lib/cycles.sh), and the keyboard layouts (lib/keyboards.sh).
source "$(dirname "$0")/lib/x11.sh"
need Xvfb icewm
[ -x "$MORVANE_BINARY_DIR/morvane" ] || { echo "SKIP: the editor is not built"; exit 77; }
WM=icewm
start_xvfb 1280x1024x24
start_wm icewm
source "$(dirname "$0")/lib/cycles.sh"
source "$(dirname "$0")/lib/keyboards.sh"
echo "PASS"
