// Ellipses inscribed in a box. The thin outline is traced with A. Zingl's integer algorithm
// for an ellipse inscribed in a rectangle ("A Rasterizing Algorithm for Drawing Curves",
// 2012), which keeps the curve inside the box and mirror-symmetric about its centre lines.
// It steps in x only when the doubled error reaches the x increment (the published loop
// also steps when the error left after a y step exceeds the y increment): GDI's ellipses
// take such a corner as a step down, then one across. A wider pen is run round the thin
// ellipse of the box inset by its reach, from pixel to pixel, as a wide line.
#include "win/gdi/raster/ellipse_rows.h"

#include <algorithm>
#include <cstdint>

namespace raster {

namespace {

void Mark(OutlineRows& rows, int x, int y, bool leftSide)
{
    int i = y - rows.top;
    if (i < 0 || i >= static_cast<int>(rows.row.size())) return;
    RowRuns& r = rows.row[i];
    if (leftSide) {
        r.leftEnd = r.leftEnd < r.left ? x : std::max(r.leftEnd, x);
        r.left = std::min(r.left, x);
    } else {
        r.rightStart = r.rightStart > r.right ? x : std::min(r.rightStart, x);
        r.right = std::max(r.right, x);
    }
}

void Plot4(OutlineRows& rows, int64_t x0, int64_t x1, int64_t y0, int64_t y1)
{
    Mark(rows, static_cast<int>(x1), static_cast<int>(y0), false);
    Mark(rows, static_cast<int>(x0), static_cast<int>(y0), true);
    Mark(rows, static_cast<int>(x0), static_cast<int>(y1), true);
    Mark(rows, static_cast<int>(x1), static_cast<int>(y1), false);
}

void TraceZingl(OutlineRows& rows, int left, int top, int right, int bottom)
{
    int64_t x0 = left, x1 = right, y0 = top, y1;
    int64_t a = x1 - x0, b = bottom - top, b1 = b & 1;
    int64_t dx = 4 * (1 - a) * b * b, dy = 4 * (b1 + 1) * a * a;
    int64_t err = dx + dy + b1 * a * a, e2;
    y0 += (b + 1) / 2;
    y1 = y0 - b1;
    a = 8 * a * a;
    b1 = 8 * b * b;
    do {
        Plot4(rows, x0, x1, y0, y1);
        e2 = 2 * err;
        if (e2 <= dy) {
            ++y0;
            --y1;
            err += dy += a;
        }
        if (e2 >= dx) {
            ++x0;
            --x1;
            err += dx += b1;
        }
    } while (x0 <= x1);
    while (y0 - y1 <= b) {  // a flat ellipse stops early: finish its tips
        Plot4(rows, x0 - 1, x1 + 1, y0, y1);
        ++y0;
        --y1;
    }
}

}  // namespace

OutlineRows ThinEllipseRows(Box box)
{
    OutlineRows rows;
    rows.top = box.top;
    if (box.right <= box.left || box.bottom <= box.top) return rows;
    rows.row.assign(box.bottom - box.top, RowRuns{});
    TraceZingl(rows, box.left, box.top, box.right - 1, box.bottom - 1);
    return rows;
}

namespace {

// On the middle row of an ellipse of odd height the upper and the lower arc meet: both pass
// its pixels but the outermost one, where the pen turns. Raster operations that invert see
// those pixels twice.
void ThinEllipse(Box box, Figure& out)
{
    OutlineRows rows = ThinEllipseRows(box);
    ThinFigure(rows, out);
    int h = box.bottom - box.top;
    if (h % 2 == 0) return;
    const RowRuns& middle = rows.row[h / 2];
    int y = box.top + h / 2;
    if (middle.left < middle.leftEnd && middle.leftEnd + 1 < middle.rightStart) {
        out.outline.push_back({y, middle.left + 1, middle.leftEnd});
        out.outline.push_back({y, middle.rightStart, middle.right - 1});
    }
}

// The pen's reach up and left is w/2, down and right (w-1)/2: its path is the thin ellipse
// of the box inset by that much. A pen as wide as the box covers the box's whole ellipse.
void WideEllipse(Box box, int width, Figure& out, Box within)
{
    int up = width / 2, down = (width - 1) / 2;
    Box path{box.left + up, box.top + up, box.right - down, box.bottom - down};
    if (path.right <= path.left || path.bottom <= path.top) {
        Figure thin;
        EllipseFigure(box, 1, thin);
        std::vector<Span> area = thin.outline;
        area.insert(area.end(), thin.interior.begin(), thin.interior.end());
        MergeSpans(area, out.outline);
        return;
    }
    WideFrame(ThinEllipseRows(path), path, box, width, within, out);
}

}  // namespace

void EllipsePath(Box box, std::vector<Point>& out)
{
    if (box.right <= box.left || box.bottom <= box.top) return;
    AppendOutlinePath(ThinEllipseRows(box), box, out);
}

void EllipseFigure(Box box, int width, Figure& out, Box within)
{
    if (box.right <= box.left || box.bottom <= box.top) return;
    if (box.right - box.left == 1 || box.bottom - box.top == 1) return FlatFigure(box, out);
    if (width <= 1) return ThinEllipse(box, out);
    WideEllipse(box, width, out, within);
}

}  // namespace raster
