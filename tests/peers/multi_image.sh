#!/usr/bin/env bash
# An icon of four images from icotool (32 x 32 in 16 colours first, 16 x 16 and 48 x 48 in
# 16 colours, 32 x 32 in 256) is edited in the headless editor (one pixel of the first image
# painted black) and saved. The other three images come back byte for byte (kept_images.py),
# and icotool, ImageMagick and Pillow each read all four: the first one differs from what it
# was in that pixel alone, the others not at all.
set -euo pipefail
for tool in icotool /usr/bin/convert /usr/bin/python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import PIL' 2>/dev/null || { echo "SKIP: Pillow is not installed"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$MORVANE_BINARY_DIR/morvane" "$MORVANE_BINARY_DIR/morvanik.hlp" "$work/"
cp "$here/../fixtures/files/multi.ico" "$work/before.ico"
cp "$work/before.ico" "$work/work.ico"
cat > "$work/edit.session" <<'SESSION'
check title "Morvane - work.ico"
click in "Morvane - work.ico" 104 86
key Alt+F
key S
check title "Morvane - work.ico"
SESSION
(cd "$work" && ./morvane --screen 1024x768 --session edit.session work.ico)
/usr/bin/python3 "$here/kept_images.py" compare "$work/before.ico" "$work/work.ico"
failed=0
listed=$(icotool -l "$work/work.ico")
[ "$listed" = "$(icotool -l "$work/before.ico")" ] || { echo "FAIL: icotool lists"; echo "$listed"; failed=1; }
frames=$(/usr/bin/identify -format '%w %h\n' "$work/work.ico" | tr '\n' ' ')
[ "$frames" = "32 32 16 16 48 48 32 32 " ] || { echo "FAIL: ImageMagick reads frames $frames"; failed=1; }
for which in before work; do
  mkdir "$work/$which"
  icotool -x -o "$work/$which" "$work/$which.ico"
  for i in 0 1 2 3; do /usr/bin/convert "$work/$which.ico[$i]" "PNG32:$work/$which/magick-$i.png"; done
done
/usr/bin/python3 - "$work" <<'PYTHON' || failed=1
import glob, os, struct, sys
from PIL import IcoImagePlugin, Image
work = sys.argv[1]
faults = []
def pixels(path):
    im = Image.open(path).convert("RGBA")
    return im.size, list(im.getdata())
# Each peer's pictures of the four images, before and after.
def pictures(which):
    found = {}
    for path in sorted(glob.glob(os.path.join(work, which, "*_[0-9]_*.png"))):
        found["icotool %d" % (int(os.path.basename(path).split("_")[1]) - 1)] = pixels(path)
    for i in range(4):
        found["ImageMagick %d" % i] = pixels(os.path.join(work, which, "magick-%d.png" % i))
    # Pillow orders the images its own way; each is named by its place in the directory.
    data = open(os.path.join(work, which + ".ico"), "rb").read()
    offsets = [struct.unpack_from("<I", data, 18 + 16 * i)[0] for i in range(struct.unpack_from("<H", data, 4)[0])]
    ico = IcoImagePlugin.IcoFile(open(os.path.join(work, which + ".ico"), "rb"))
    for i, header in enumerate(ico.entry):
        found["Pillow %d" % offsets.index(header["offset"])] = (
            (header["width"], header["height"]), list(ico.frame(i).convert("RGBA").getdata()))
    return found
before, after = pictures("before"), pictures("work")
if len(after) != 12 or sorted(before) != sorted(after):
    faults.append("pictures read: %s, before %s" % (sorted(after), sorted(before)))
for name in sorted(before):
    if name not in after:
        continue
    (size, old), (size2, new) = before[name], after[name]
    changed = [i for i in range(len(old)) if i >= len(new) or old[i] != new[i]]
    want = [4] if name.endswith(" 0") else []  # image 0 is the edited one: pixel (4, 0)
    if size != size2 or changed != want:
        faults.append("%s: %s, pixels changed %s (expected %s)" % (name, size2, changed[:5], want))
    elif want and new[4] != (0, 0, 0, 255):
        faults.append("%s: the painted pixel reads %s" % (name, new[4]))
for fault in faults:
    print("FAIL: " + fault)
sys.exit(1 if faults else 0)
PYTHON
exit $failed
