#!/usr/bin/env bash
# Removes what `cmake --install BUILD` installed, by the install manifest that it wrote in
# BUILD (build/release by default): every file and link it lists, the program's own folders
# once empty, and the menu entry from the desktop's MIME cache (the cache itself where no
# other menu entry is left beside it).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build/release}
manifest="$build/install_manifest.txt"
[ -f "$manifest" ] || { echo "uninstall.sh: no $manifest: nothing was installed from $build" >&2; exit 1; }
apps="" icons=""
while IFS= read -r file || [ -n "$file" ]; do  # the manifest ends without a newline
  [ -n "$file" ] || continue
  case "$file" in
    */applications/morvane.desktop) apps=$(dirname "$file") ;;
    */icons/hicolor/*/apps/morvane.png) icons=${file%/*/apps/morvane.png} ;;
  esac
  rm -f -- "$file"
  # The folders that are the program's alone (lib/morvane, share/doc/morvane) go when empty.
  dir=$(dirname "$file")
  [ "$(basename "$dir")" != morvane ] || rmdir -- "$dir" 2>/dev/null || true
done <"$manifest"
if [ -n "$apps" ] && [ -d "$apps" ]; then
  if ! compgen -G "$apps/*.desktop" >/dev/null; then
    # No menu entry is left there: the MIME cache the install made serves nobody.
    rm -f -- "$apps/mimeinfo.cache"
    rmdir -- "$apps" 2>/dev/null || true
  elif command -v update-desktop-database >/dev/null; then
    update-desktop-database -q "$apps" || true
  fi
fi
if [ -n "$icons" ] && [ -f "$icons/icon-theme.cache" ] && command -v gtk-update-icon-cache >/dev/null; then
  gtk-update-icon-cache -q -t -f "$icons" || true
fi
echo "uninstall.sh: removed what $manifest lists"
