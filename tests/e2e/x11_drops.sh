#!/usr/bin/env bash
# Files dropped onto the editor on openbox, as a file manager drops them (lib/drops.sh).
source "$(dirname "$0")/lib/x11.sh"
start_desktop openbox 1024x768x24
source "$(dirname "$0")/lib/drops.sh"
echo "PASS"
