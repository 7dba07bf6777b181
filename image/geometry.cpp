// The whole-image geometry: flips, the quarter turn and the flood fill, on plain blocks.
#include "image/pixels.h"

namespace {

struct Cell {
    BYTE x, y;
};

void NewPlace(BitsTransform transform, int x, int y, int* nx, int* ny)
{
    switch (transform) {
    case TRANSFORM_FLIP_HORIZONTAL:
        *nx = 31 - x;
        *ny = y;
        break;
    case TRANSFORM_FLIP_VERTICAL:
        *nx = x;
        *ny = 31 - y;
        break;
    case TRANSFORM_ROTATE_LEFT:
        *nx = y;
        *ny = 31 - x;
        break;
    }
}

}  // namespace

void TransformBits(BYTE* destination, const BYTE* source, BitsTransform transform)
{
    for (int y = 0; y < ICON_SIDE; ++y)
        for (int x = 0; x < ICON_SIDE; ++x) {
            int nx = 0, ny = 0;
            NewPlace(transform, x, y, &nx, &ny);
            SetColorIndex(nx, ny, destination, GetColorIndex(x, y, source));
            SetMaskBit(nx, ny, destination, GetMaskBit(x, y, source));
        }
}

// A list of pending cells instead of recursion: a cell is coloured when it is pushed, so
// no cell enters the list twice and 1024 entries always suffice.
int FloodFillBits(BYTE* bits, int x, int y, int fillColor, int screenMode)
{
    int target = GetColorIndex(x, y, bits);
    if (target == fillColor) return 0;
    Cell pending[ICON_SIDE * ICON_SIDE];
    int count = 0, filled = 0;
    auto fill = [&](int cx, int cy) {
        SetColorIndex(cx, cy, bits, fillColor);
        SetMaskBit(cx, cy, bits, screenMode);
        pending[count++] = Cell{(BYTE)cx, (BYTE)cy};
        ++filled;
    };
    fill(x, y);
    while (count > 0) {
        Cell c = pending[--count];
        static const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
        for (int k = 0; k < 4; ++k) {
            int nx = c.x + dx[k], ny = c.y + dy[k];
            if (nx >= 0 && nx < ICON_SIDE && ny >= 0 && ny < ICON_SIDE && GetColorIndex(nx, ny, bits) == target)
                fill(nx, ny);
        }
    }
    return filled;
}
