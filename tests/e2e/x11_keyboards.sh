#!/usr/bin/env bash
# The editor under German, French and Russian keyboard layouts on openbox (lib/keyboards.sh).
source "$(dirname "$0")/lib/x11.sh"
start_desktop openbox 1024x768x24
source "$(dirname "$0")/lib/keyboards.sh"
echo "PASS"
