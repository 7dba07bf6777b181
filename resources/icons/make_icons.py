#!/usr/bin/python3
"""The desktop's launcher icons, one PNG for each size a desktop asks for.

The 32 x 32 icon is the program's own (kIconRows in resources/frame_resources.cpp); 16, 22
and 24 are drawn for their size (morvane-NN.txt here, one character a pixel: a hex digit is
a colour of the program's grids, '.' is transparent). The larger sizes enlarge a drawn one
by a whole number, each pixel a square block, so that they stay crisp: 64, 128 and 256 the
32 (2, 4 and 8 times), 48 the 24 (twice).

    make_icons.py            writes morvane-NN.png beside this script
    make_icons.py --check    compares them with what it would write; status 1 on a difference
"""
import os
import re
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
# The colours of the program's text grids (resource_grid.cpp), as RGB, index 0 to 15.
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
DRAWN = (16, 22, 24)
ENLARGED = {48: (24, 2), 64: (32, 2), 128: (32, 4), 256: (32, 8)}


def program_icon_rows():
    source = open(os.path.join(HERE, "..", "frame_resources.cpp"), encoding="utf-8").read()
    block = re.search(r"kIconRows\[\] = \{(.*?)\};", source, re.S)
    if not block:
        sys.exit("make_icons.py: no kIconRows in resources/frame_resources.cpp")
    return re.findall(r'"([0-9a-f.]+)"', block.group(1))


def drawn_rows(size):
    with open(os.path.join(HERE, "morvane-%d.txt" % size), encoding="utf-8") as grid:
        return [line.rstrip("\n") for line in grid if line.strip() and not line.startswith("#")]


def picture(rows, size):
    if len(rows) != size or any(len(row) != size for row in rows):
        sys.exit("make_icons.py: the %d x %d grid is not %d rows of %d" % (size, size, size, size))
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    for y, row in enumerate(rows):
        for x, cell in enumerate(row):
            if cell != ".":
                image.putpixel((x, y), PALETTE[int(cell, 16)] + (255,))
    return image


def icons():
    made = {32: picture(program_icon_rows(), 32)}
    for size in DRAWN:
        made[size] = picture(drawn_rows(size), size)
    for size, (base, factor) in ENLARGED.items():
        made[size] = made[base].resize((base * factor,) * 2, Image.NEAREST)
    return made


def main():
    check = sys.argv[1:] == ["--check"]
    differ = []
    for size, image in sorted(icons().items()):
        path = os.path.join(HERE, "morvane-%d.png" % size)
        if not check:
            image.save(path, optimize=True)
            continue
        try:
            stored = Image.open(path).convert("RGBA")
        except OSError:
            differ.append("%s is missing or unreadable" % os.path.basename(path))
            continue
        if stored.size != image.size or stored.tobytes() != image.tobytes():
            differ.append("%s differs from its source" % os.path.basename(path))
    for line in differ:
        print(line)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
