#!/usr/bin/env bash
# The editor under xfwm4 with its compositor on: its window minimised, maximised (filling
# the work area, frame included), resized by its frame and closed, again and again
# (lib/cycles.sh); the keyboard layouts (lib/keyboards.sh); files dropped on it
# (lib/drops.sh); a clipboard manager that never answers (lib/linger.sh); and no fonts
# (lib/nofonts.sh).
source "$(dirname "$0")/lib/x11.sh"
start_desktop xfwm4 1280x1024x24
source "$(dirname "$0")/lib/cycles.sh"
source "$(dirname "$0")/lib/keyboards.sh"
source "$(dirname "$0")/lib/drops.sh"
source "$(dirname "$0")/lib/linger.sh"
source "$(dirname "$0")/lib/nofonts.sh"
echo "PASS"
