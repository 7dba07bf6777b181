#!/usr/bin/env bash
# The editor's window under xfwm4 with its compositor on: minimised, maximised (filling the work
# area, frame included), resized by its frame and closed, again and again (lib/cycles.sh).
source "$(dirname "$0")/lib/x11.sh"
WM=xfwm4
source "$(dirname "$0")/lib/cycles.sh"
echo "PASS"
