#!/usr/bin/env python3
"""Matched share of the shape vectors per class, and pictures of the cases that differ.

Runs gdiprobe over the shape vector files and prints, for every class (figure, fill,
width, line class), how many lines our GDI answers exactly as recorded. With --show
CLASS it prints the reference's picture beside ours for the cases of that class that
differ, so that a rule can be seen in them.

    figureshare.py --probe build/test/tools/gdiprobe/gdiprobe
    figureshare.py --probe ... --show "E O 3" --limit 10 ellipses.txt

The outlined ellipses that still differ are narrow boxes (the shorter side 3 to 7 pixels,
mostly at least twice as long as wide), in which the reference leaves out the end rows of
the thin ellipse, and a wide pen's frame follows it; --show "E O 1" pictures them.
"""
import argparse
import collections
import os
import subprocess
import sys

FILES = ["lines.txt", "rects.txt", "roundrects.txt", "ellipses.txt"]


def split(line):
    args, _, rest = line.partition(" | ")
    words = rest.split()
    cls = words[-1] if words and words[-1] in ("exact", "ref") else ""
    result = " ".join(words[:-1] if cls else words)
    return args, result, cls


def rows(result):
    """The 32 rows of a "FIRST:HEX" result, as integers."""
    out = [0] * 32
    if ":" not in result:
        return out
    first, hexes = result.split(":", 1)
    y = int(first)
    for i in range(0, len(hexes) - 7, 8):
        if 0 <= y < 32:
            out[y] = int(hexes[i:i + 8], 16)
        y += 1
    return out


def picture(expected, actual):
    """Reference and ours side by side, with a third column: - reference only, + ours only."""
    e, a = rows(expected), rows(actual)
    used = [y for y in range(32) if e[y] or a[y]]
    if not used:
        return "  (both empty)\n"
    xs = [x for y in used for x in range(32) if ((e[y] | a[y]) >> (31 - x)) & 1]
    x0, x1 = max(min(xs) - 1, 0), min(max(xs) + 1, 31)
    lines = []
    for y in range(max(used[0] - 1, 0), min(used[-1] + 1, 31) + 1):
        cells = []
        for row in (e[y], a[y]):
            cells.append("".join("#" if (row >> (31 - x)) & 1 else "." for x in range(x0, x1 + 1)))
        diff = ""
        for x in range(x0, x1 + 1):
            pe, pa = (e[y] >> (31 - x)) & 1, (a[y] >> (31 - x)) & 1
            diff += "#" if pe and pa else "-" if pe else "+" if pa else "."
        lines.append("  %2d  %s   %s   %s" % (y, cells[0], cells[1], diff))
    return "      reference%s ours%s diff (from x=%d)\n" % (
        " " * max(x1 - x0 - 8, 1), " " * max(x1 - x0 - 3, 1), x0) + "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--probe", required=True, help="the gdiprobe program")
    parser.add_argument("--vectors", default=os.path.join(here, "..", "..", "shared", "gdi-vectors"),
                        help="the folder of the vector files")
    parser.add_argument("--show", help='a class to picture, as "FIG FILL W" (e.g. "E O 3")')
    parser.add_argument("--limit", type=int, default=5, help="how many differing cases to picture")
    parser.add_argument("--cases", action="store_true", help="list the differing cases' arguments only")
    parser.add_argument("files", nargs="*", help="vector files (default: every shape file)")
    opts = parser.parse_args()

    share = collections.OrderedDict()
    shown = 0
    for name in opts.files or FILES:
        with open(os.path.join(opts.vectors, name)) as f:
            lines = [l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")]
        run = subprocess.run([opts.probe], input="\n".join(lines) + "\n", capture_output=True, text=True, check=True)
        answers = run.stdout.splitlines()
        if len(answers) != len(lines):
            sys.exit("%s: gdiprobe answered %d of %d lines" % (name, len(answers), len(lines)))
        for line, answer in zip(lines, answers):
            args, expected, cls = split(line)
            _, actual, _ = split(answer)
            words = args.split()
            key = " ".join(words[:3])
            counts = share.setdefault((key, cls), [0, 0])
            counts[1] += 1
            if actual == expected:
                counts[0] += 1
                continue
            if opts.show and key == opts.show and shown < opts.limit:
                shown += 1
                if opts.cases:
                    print(args)
                else:
                    print("%s\n  reference %s\n  ours      %s\n%s" % (args, expected, actual, picture(expected, actual)))
    if opts.show:
        return
    print("%-10s %-6s %8s %8s %7s" % ("class", "kind", "matched", "lines", "share"))
    for (key, cls), (matched, total) in share.items():
        print("%-10s %-6s %8d %8d %6.1f%%" % (key, cls, matched, total, 100.0 * matched / total))


if __name__ == "__main__":
    main()
