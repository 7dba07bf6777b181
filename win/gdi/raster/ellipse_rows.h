// The rows of a thin closed outline, shared by ellipses and rounded rectangles, and the
// figures made from them.
#pragma once

#include "win/gdi/raster/raster.h"

#include <climits>
#include <vector>

namespace raster {

// The outline pixels on one row: a run on the left half [left, leftEnd] and one on the
// right half [rightStart, right]; they may touch or overlap at the top and bottom. A row
// the outline does not reach has left > leftEnd and rightStart > right.
struct RowRuns {
    int left = INT_MAX, leftEnd = INT_MIN;
    int rightStart = INT_MAX, right = INT_MIN;
};

struct OutlineRows {
    int top = 0;
    std::vector<RowRuns> row;
};

// The thin outline of the ellipse inscribed in the box (rows empty for an empty box).
OutlineRows ThinEllipseRows(Box box);
// The thin outline of a rounded rectangle with corners from an ew x eh ellipse.
OutlineRows ThinRoundRectRows(Box box, int ew, int eh);

// The round tip of a pen of `width`: per row of the tip, its offset dy from the pixel it is
// set on (as y) and its columns (x0, x1) relative to that pixel.
std::vector<Span> PenTip(int width);

// The corners of a wide segment's body as offsets from its ends, one long side at (ax, ay)
// and the other at (bx, by), and how far beyond its ends the pen reaches.
struct BodyOffsets {
    int ax, ay, bx, by, reach;
};
BodyOffsets WideBodyOffsets(int dx, int dy, int width);

// The body of a wide segment, without the pen's tips at its ends, left out beyond `within`:
// one span per row, in row order.
void AppendWideBody(Point from, Point to, const BodyOffsets& body, Box within, std::vector<Span>& out);

// The figure a wide pen paints round a thin closed outline whose box is `path`: the pen is
// run from pixel to pixel round it, each step a wide line's body with the pen's tip on each
// pixel. What it covers on each row is
// one run on the left half and one on the right; between them lies the inside. The frame is
// kept within `box`, and a frame as wide as half the box or more covers the whole figure.
void WideFrame(const OutlineRows& outline, Box path, Box box, int width, Box within, Figure& out);

// The pixels of a thin closed outline whose box is `path`, each once, in the order a pen
// runs round it: from the top down the right half, then up the left half.
void AppendOutlinePath(const OutlineRows& outline, Box path, std::vector<Point>& out);

// The figure of a box one pixel thick, whatever its pen: the pen runs along it and back.
void FlatFigure(Box box, Figure& out);

// The figure of a thin outline: outline runs and the gap between them as interior.
void ThinFigure(const OutlineRows& rows, Figure& out);

}  // namespace raster
