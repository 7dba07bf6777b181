#!/usr/bin/env bash
# Started in a folder that no DOS path can name (a colon in its name), the headless editor
# starts in the nearest enclosing folder that can be named, and the file dialog says so in
# its directory text; Save As with a plain name saves there, where the user saw it, and
# nowhere else: not in the unnameable folder, not in the root, not in any other folder.
set -euo pipefail
[ -x "$MORVANE_BINARY_DIR/morvane" ] || { echo "SKIP: the editor is not built"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/ok/we:ird" "$work/home"
cp "$MORVANE_BINARY_DIR/morvane" "$MORVANE_BINARY_DIR/morvanik.hlp" "$work/ok/"
dos="Z:$(printf '%s' "$work/ok" | tr '/' '\\')"
session="$work/start.session"
{
  echo 'key Alt+F'
  echo 'key A'
  echo 'check dialog "File Save As ..."'
  printf 'check item 1003 "%s"\n' "${dos//\\/\\\\}"
  echo 'type "saved"'
  echo 'key Enter'
  echo 'check title "Morvane - saved.ico"'
  echo 'check file ../saved.ico size 766'
} > "$session"
ls -A / > "$work/root-before"
(cd "$work" && find . | sort) > "$work/tree-before"
(cd "$work/ok/we:ird" && HOME="$work/home" ../morvane --screen 800x600 --session "$session")
ls -A / > "$work/root-after"
(cd "$work" && find . | sort) > "$work/tree-after"
diff "$work/root-before" "$work/root-after" || { echo "FAIL: the root folder changed"; exit 1; }
# Beside the saved icon only the session's own lists appear (the settings file is written
# when the window closes, and the session ends without closing it).
added=$(comm -13 "$work/tree-before" "$work/tree-after" | grep -v -e '-after$' || true)
[ "$added" = "./ok/saved.ico" ] || { echo "FAIL: the save added: $added"; exit 1; }
echo "PASS"
