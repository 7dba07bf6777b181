#!/usr/bin/env bash
# The editor under German, French and Russian keyboard layouts on openbox (lib/keyboards.sh).
source "$(dirname "$0")/lib/x11.sh"
need Xvfb openbox
[ -x "$MORVANE_BINARY_DIR/morvane" ] || { echo "SKIP: the editor is not built"; exit 77; }
WM=openbox
start_xvfb 1024x768x24
start_openbox
source "$(dirname "$0")/lib/keyboards.sh"
echo "PASS"
