#!/usr/bin/env bash
# Prints every pair of the program's folders (those of the morvane_program library in
# CMakeLists.txt) that include each other both ways, one pair a line ("canvas <-> palette"),
# and ends with status 1 if there is one; prints nothing when the folders keep their order.
set -euo pipefail
cd "$(dirname "$0")/.."
read -r -a folders <<<"$(sed -nE 's/^morvane_library\(morvane_program DIRS ([a-z_ ]+) EXCLUDE.*/\1/p' CMakeLists.txt)"
if [ ${#folders[@]} -eq 0 ]; then
    echo "folder_pairs.sh: no folder list for morvane_program in CMakeLists.txt" >&2
    exit 2
fi
pairs=$(for from in "${folders[@]}"; do
    grep -rhoE '^#include "[a-z_]+/' "$from" --include='*.cpp' --include='*.h' |
        sed -E 's|^#include "([a-z_]+)/|\1|' | sort -u | sed "s|^|$from |"
done | awk '$1 != $2 { edge[$1 " " $2] = 1 }
    END { for (e in edge) { split(e, p, " "); if (p[1] < p[2] && ((p[2] " " p[1]) in edge)) print p[1] " <-> " p[2] } }' | sort)
[ -z "$pairs" ] || { echo "$pairs"; exit 1; }
