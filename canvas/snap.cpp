// Snapping the rubber band to the cells of the edit grid.
#include "canvas/snap.h"

#include "canvas/canvas.h"

#include <cstdlib>

namespace {

constexpr int kLastCell = 31;

int ClampCell(int cell) { return cell < 0 ? 0 : cell > kLastCell ? kLastCell : cell; }

// One axis: start and end are pixels; afterwards the lower end is its cell's first pixel
// and the higher end its cell's last. C++ division truncates toward zero, so a pixel
// between -cellSize and 0 falls in cell 0. Both ends are kept in the grid, which for a
// start corner inside the grid clamps only the lower end at 0 and the higher one at 31.
void SnapAxis(SHORT* start, SHORT* end, int cellSize)
{
    int a = ClampCell(*start / cellSize), b = ClampCell(*end / cellSize);
    bool endHigher = *end / cellSize > *start / cellSize;
    SHORT* low = endHigher ? start : end;
    SHORT* high = endHigher ? end : start;
    int lowCell = endHigher ? a : b, highCell = endHigher ? b : a;
    *low = (SHORT)(lowCell * cellSize);
    *high = (SHORT)(highCell * cellSize + cellSize - 1);
}

int CellCorner(int pixel, int cellSize) { return (pixel < 0 ? 0 : pixel) / cellSize * cellSize; }

}  // namespace

void SnapRectToCells(SHORT* rect, int cellSize)
{
    if (cellSize < 1) return;
    SnapAxis(&rect[0], &rect[2], cellSize);
    SnapAxis(&rect[1], &rect[3], cellSize);
}

void SnapLineEnd(SHORT* rect, int x, int y, int cellSize)
{
    if (cellSize < 1) return;
    int x1 = rect[0], y1 = rect[1];
    int dx = CellCorner(x, cellSize) - x1, dy = CellCorner(y, cellSize) - y1;
    int ax = std::abs(dx), ay = std::abs(dy);
    int x2, y2;
    if (ax > ay) {  // mostly horizontal
        x2 = x1 + dx;
        y2 = ay > ax / 2 ? (dy < 0 ? y1 - ax : y1 + ax) : y1;
    } else {  // mostly vertical, a tie included
        y2 = y1 + dy;
        x2 = ax > ay / 2 ? (dx < 0 ? x1 - ay : x1 + ay) : x1;
    }
    rect[2] = (SHORT)x2;
    rect[3] = (SHORT)y2;
}

void NormalizeRect(SHORT* rect)
{
    if (rect[2] < rect[0]) {
        SHORT t = rect[0];
        rect[0] = rect[2];
        rect[2] = t;
    }
    if (rect[1] > rect[3]) {
        SHORT t = rect[1];
        rect[1] = rect[3];
        rect[3] = t;
    }
}
