#!/usr/bin/env bash
# The editor on openbox with no Windows bitmap fonts and no Liberation (lib/nofonts.sh).
source "$(dirname "$0")/lib/x11.sh"
start_desktop openbox 1024x768x24
source "$(dirname "$0")/lib/nofonts.sh"
echo "PASS"
