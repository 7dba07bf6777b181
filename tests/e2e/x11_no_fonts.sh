#!/usr/bin/env bash
# The editor on openbox with no Windows bitmap fonts and no Liberation (lib/nofonts.sh).
source "$(dirname "$0")/lib/x11.sh"
need Xvfb openbox
[ -x "$MORVANE_BINARY_DIR/morvane" ] || { echo "SKIP: the editor is not built"; exit 77; }
WM=openbox
start_xvfb 1024x768x24
start_openbox
source "$(dirname "$0")/lib/nofonts.sh"
echo "PASS"
