// The rasteriser: pure integer geometry for GDI's figures and blits. Nothing here knows a
// device context, a surface or a colour; the functions take coordinates and return pixels,
// spans or indices, and the DC code paints them.
#pragma once

#include <vector>

namespace raster {

struct Point {
    int x, y;
};

// One run of pixels on row y, x0 .. x1 inclusive (x0 <= x1).
struct Span {
    int y, x0, x1;
};

// A box as GDI's figure calls take it: right and bottom exclusive, normalised.
struct Box {
    int left, top, right, bottom;
};

// Where wide pens may be needed: everywhere, unless the caller knows its surface. Pixels
// a pen would paint outside such a box may be left out, so that a huge figure drawn with
// a wide pen costs what its visible part costs.
constexpr Box kEverywhere{-(1 << 29), -(1 << 29), 1 << 29, 1 << 29};

// What a closed figure paints: the outline with the pen, then the interior with the brush.
// Outline spans may overlap where the pen passes a pixel twice; raster operations that
// invert then restore it, as GDI's do. Interior spans never overlap the outline.
struct Figure {
    std::vector<Span> outline;
    std::vector<Span> interior;
};

// Corners in any order become a box; GDI swaps them so that left <= right, top <= bottom.
Box NormalizeBox(int x1, int y1, int x2, int y2);

// ---------------------------------------------------------------------------------------
// Lines

// The pixels of a thin line from `from` toward `to`, in drawing order from `from`: the
// start point always, the end point never, max(|dx|, |dy|) pixels; an exact half step
// rounds up (toward smaller y) or left.
void AppendThinLine(Point from, Point to, std::vector<Point>& out);

// A dotted pen paints pixel k of a run (counted from 0 at its first point) when this holds.
bool DotPainted(long k);

// A line drawn with a round pen of `width` >= 2: a parallelogram about `width` wide along
// the segment, its corners on whole pixels, with the pen's round tip on both ends (a dot for
// a line of zero length), reaching at most half the pen (one pixel for the narrow pens)
// beyond the ends' box. Spans in row order, disjoint.
void AppendWideLine(Point from, Point to, int width, std::vector<Span>& out, Box within = kEverywhere);

// ---------------------------------------------------------------------------------------
// Closed figures, each inside its box, with an inside-frame pen of `width` >= 1. An empty
// box paints nothing.

void RectangleFigure(Box box, int width, Figure& out);
// A wide pen is run round the thin ellipse of the box inset by its reach (w/2 up and left,
// (w-1)/2 down and right), each step between neighbouring pixels drawn as a wide line, so
// that it stays inside the box.
void EllipseFigure(Box box, int width, Figure& out, Box within = kEverywhere);
// A rectangle whose corners are quadrants of an ellipse of ew x eh pixels (square corners
// when either is 2 or less). A wide pen is run round the thin rounded rectangle of the box
// inset by its reach, with the same corners, as round an ellipse.
void RoundRectFigure(Box box, int ew, int eh, int width, Figure& out, Box within = kEverywhere);

// The pixels of the thin outline of an ellipse or rounded rectangle, each once, in the
// order a styled pen counts them: clockwise on the screen from the middle of the top, down
// the right side, back along the bottom, up the left side and along the top to the middle.
void EllipsePath(Box box, std::vector<Point>& out);
void RoundRectPath(Box box, int ew, int eh, std::vector<Point>& out);

// A figure drawn without a pen fills the box one pixel smaller on the right and bottom.
Box NullPenBox(Box box);

// Rows that the outline reaches are filled between its outermost pixels: every pixel there
// that the outline does not cover becomes an interior span.
void FillBetweenOutline(const std::vector<Span>& outline, std::vector<Span>& interior);

// The same pixels as sorted, disjoint runs (spans is sorted in place); for painting a set
// of pixels once each.
void MergeSpans(std::vector<Span>& spans, std::vector<Span>& out);

// ---------------------------------------------------------------------------------------
// Stretching: which source pixel a destination pixel takes.

enum class StretchAxis { Columns, Rows };

// The source index (0 .. s-1) taken by destination index i (0 .. d-1) when s source pixels
// are stretched or shrunk onto d destination pixels along one axis, with s, d >= 1. Each
// destination pixel takes one whole source pixel; colours are never mixed.
int StretchSourceIndex(int i, int s, int d, StretchAxis axis);

}  // namespace raster
