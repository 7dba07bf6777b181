#!/usr/bin/env bash
# Every icon of the corpus that the reader accepts is read and written again by the
# program's own reader and writer (icoprobe --resave); icotool, ImageMagick and Pillow then
# read each written file's image back to the same pixels (check_written.sh, on the first
# image alone: a file of several images keeps the others, checked byte for byte by
# kept_images.py), and icoprobe reads it back to the same grid and palette.
set -euo pipefail
# The peers must be there to judge: without them the test is skipped (status 77).
for tool in icotool convert /usr/bin/python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import PIL' 2>/dev/null || { echo "SKIP: Pillow is not installed"; exit 77; }
corpus="$MORVANE_CORPUS_DIR"
here=$(cd "$(dirname "$0")" && pwd)
probe="$MORVANE_BINARY_DIR/tools/icoprobe/icoprobe"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
checked=0
while IFS=$'\t' read -r file outcome message grid nibbles mask palette kind; do
  case "$file" in "#"*|file|"") continue ;; esac
  [ "$outcome" = accepted ] || continue
  source="$corpus/files/$file"
  [ -e "$source" ] || source="$source.ico"
  name=$(basename "$source")
  out="$work/$name"
  expected="$work/$name.txt"
  echo "# palette $palette" > "$expected"
  tr '/' '\n' <<< "$grid" >> "$expected"
  if ! "$probe" --resave "$source" "$out" > "$work/probe.txt"; then
    echo "FAIL $file: icoprobe refused it: $(head -1 "$work/probe.txt")"; failed=1; continue
  fi
  # The written header keeps the source's fields, save a colour count other than 0 or 16,
  # which the writer writes as 0: then the file carries the editor's own header.
  header=(--header-from "$source")
  used=$(/usr/bin/python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(); o=struct.unpack_from("<I",d,18)[0]; print(struct.unpack_from("<I",(d[o:o+40]+bytes(40))[:40],32)[0])' "$source")
  [ "$used" = 0 ] || [ "$used" = 16 ] || header=()
  if ! /usr/bin/python3 "$here/kept_images.py" compare "$source" "$out" > "$work/kept.txt"; then
    echo "FAIL $file: the save did not keep what it read"; cat "$work/kept.txt"; failed=1; continue
  fi
  /usr/bin/python3 "$here/kept_images.py" first "$out" "$work/first.ico"
  if ! "$corpus/check_written.sh" "${header[@]}" "$work/first.ico" "$expected" > "$work/check.txt" 2>&1; then
    echo "FAIL $file: the peers read the written file differently"; cat "$work/check.txt"; failed=1; continue
  fi
  # Read back by our own reader: the same rows and palette as the first read.
  "$probe" "$out" | tail -n +2 > "$work/again.txt"
  tail -n +2 "$work/probe.txt" | diff - "$work/again.txt" > /dev/null ||
    { echo "FAIL $file: read back differently"; failed=1; continue; }
  checked=$((checked + 1))
done < "$corpus/expected.tsv"
echo "$checked written icons checked by the peers"
[ "$checked" -gt 0 ] || { echo "FAIL: no icon was checked"; failed=1; }
exit $failed
