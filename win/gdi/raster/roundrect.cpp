// Rounded rectangles: the four straight edges joined by the quadrants of an ew x eh
// ellipse moved into the corners. Corners of two pixels or less are square.
#include "win/gdi/raster/ellipse_rows.h"

#include <algorithm>

namespace raster {

namespace {

RowRuns Shifted(const RowRuns& e, int left, int shift)
{
    RowRuns r;
    if (e.left > e.leftEnd || e.rightStart > e.right) return r;
    int L = e.left + left, R = e.right + left + shift;
    if (e.leftEnd + 1 >= e.rightStart) return {L, R, L, R};  // the runs meet: a straight edge
    return {L, e.leftEnd + left, e.rightStart + left + shift, R};
}

OutlineRows RectRows(Box box)
{
    OutlineRows rows;
    rows.top = box.top;
    int h = box.bottom - box.top, l = box.left, r = box.right - 1;
    for (int i = 0; i < h; ++i) rows.row.push_back(i == 0 || i == h - 1 ? RowRuns{l, r, l, r} : RowRuns{l, l, r, r});
    return rows;
}

// A wide pen is run round the thin rounded rectangle of the box inset by its reach (w/2 up
// and left, (w-1)/2 down and right), with corners of the same ellipse.
void WideRoundRect(Box box, int ew, int eh, int width, Figure& out, Box within)
{
    int up = width / 2, down = (width - 1) / 2;
    Box path{box.left + up, box.top + up, box.right - down, box.bottom - down};
    if (path.right <= path.left || path.bottom <= path.top) return RectangleFigure(box, width, out);
    WideFrame(ThinRoundRectRows(path, ew, eh), path, box, width, within, out);
}

}  // namespace

OutlineRows ThinRoundRectRows(Box box, int ew, int eh)
{
    int w = box.right - box.left, h = box.bottom - box.top;
    if (w <= 0 || h <= 0) return {box.top, {}};
    ew = std::min(ew, w);
    eh = std::min(eh, h);
    if (ew <= 2 || eh <= 2) return RectRows(box);
    OutlineRows corner = ThinEllipseRows({0, 0, ew, eh});
    OutlineRows rows;
    rows.top = box.top;
    rows.row.assign(h, RowRuns{box.left, box.left, box.right - 1, box.right - 1});
    int shiftX = w - ew, shiftY = h - eh;
    for (int i = 0; i <= (eh - 1) / 2; ++i) rows.row[i] = Shifted(corner.row[i], box.left, shiftX);
    for (int i = eh / 2; i < eh; ++i) rows.row[i + shiftY] = Shifted(corner.row[i], box.left, shiftX);
    return rows;
}

void RoundRectPath(Box box, int ew, int eh, std::vector<Point>& out)
{
    if (box.right <= box.left || box.bottom <= box.top) return;
    AppendOutlinePath(ThinRoundRectRows(box, ew, eh), box, out);
}

void RoundRectFigure(Box box, int ew, int eh, int width, Figure& out, Box within)
{
    int w = box.right - box.left, h = box.bottom - box.top;
    if (w <= 0 || h <= 0) return;
    if (std::min(ew, w) <= 2 || std::min(eh, h) <= 2) return RectangleFigure(box, width, out);
    if (width <= 1) return ThinFigure(ThinRoundRectRows(box, ew, eh), out);
    WideRoundRect(box, ew, eh, width, out, within);
}

}  // namespace raster
