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

// What the pen's tip covers when set on every pixel of the outline, left out beyond
// `within` but for a stand-in pixel per run; sorted, disjoint spans.
void StampRows(const OutlineRows& path, int width, Box within, std::vector<Span>& out);

// The frame of an even pen, which reaches one pixel further up and left than down and
// right: GDI runs it one row lower, so that its outer edge is that of the figure of the box
// one row taller (`taller`), cut at the box's bottom, while the hole inside stays that of
// the box's own figure (`own`).
void EvenPenFigure(Box box, const Figure& own, const Figure& taller, Figure& out);

// The figure of a box one pixel thick, whatever its pen: the pen runs along it and back.
void FlatFigure(Box box, Figure& out);

// The figure of a thin outline: outline runs and the gap between them as interior.
void ThinFigure(const OutlineRows& rows, Figure& out);
// The figure of a wide pen: every pixel of the outer outline's rows not strictly inside the
// inner outline is pen; the inside of the inner outline is interior.
void RingFigure(const OutlineRows& outer, const OutlineRows& inner, Figure& out);

}  // namespace raster
