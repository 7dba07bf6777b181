#!/usr/bin/env bash
# The launcher icons in resources/icons/ are what make_icons.py makes of their sources: the
# 32 x 32 one the program's own icon, the 16, 22 and 24 their drawn grids, the larger ones
# whole-number enlargements. An icon drawn anew, or a grid changed without the PNGs made
# again, fails here.
set -euo pipefail
src=${MORVANE_SOURCE_DIR:?}
/usr/bin/python3 -c 'import PIL' 2>/dev/null || { echo "SKIP: Pillow is not installed"; exit 77; }
/usr/bin/python3 "$src/resources/icons/make_icons.py" --check || { echo "FAIL: run resources/icons/make_icons.py and commit the PNGs"; exit 1; }
echo "PASS"
