// The pencil. Each mouse message paints only the square under its own point: a quick
// stroke leaves separate squares, as the user sees it happen.
#include "canvas/pencil.h"

#include "image/image.h"
#include "palette/palette.h"
#include "palette/tools.h"
#include "records/layout.h"
#include "records/state.h"

namespace {

// The cell under an edit-window point, false when the point lies outside the grid.
bool CellUnder(int x, int y, int* cx, int* cy)
{
    int cell = LayoutMetrics.CellSize;
    if (cell < 1 || x < 0 || y < 0) return false;
    *cx = x / cell;
    *cy = y / cell;
    return *cx < ICON_SIDE && *cy < ICON_SIDE;
}

// The colour of this point and the brush of the edit window's cells: the screen colour in
// screen mode, else the colour of a button the key state holds down, the left one first.
bool PencilColor(WORD keys, int* colorIndex, HBRUSH* brush)
{
    int button = keys & MK_LBUTTON ? 1 : keys & MK_RBUTTON ? 2 : 0;
    if (!ToolColor(button, colorIndex, brush)) return false;
    *colorIndex &= 15;
    return true;
}

}  // namespace

void PaintCellSquare(HDC sampleDc, int x, int y, int colorIndex)
{
    int cx, cy;
    if (!CellUnder(x, y, &cx, &cy) || !WorkImage.bits) return;
    int half = ToolLineWidth();
    COLORREF rgb = ColorTable[colorIndex & 15];
    LockedBlock bits(WorkImage.bits);
    if (!bits.bytes) return;
    for (int r = cy - half; r <= cy + half; ++r) {
        if (r < 0 || r >= ICON_SIDE) continue;
        for (int c = cx - half; c <= cx + half; ++c) {
            if (c < 0 || c >= ICON_SIDE) continue;
            SetColorIndex(c, r, bits.bytes, colorIndex & 15);
            SetMaskBit(c, r, bits.bytes, EditorState.ScreenMode == 1);
            if (sampleDc) SetPixel(sampleDc, c, r, rgb);
        }
    }
}

void PencilPaintAt(WORD keys, int x, int y)
{
    int cx, cy, colorIndex;
    HBRUSH brush;
    if (!CellUnder(x, y, &cx, &cy) || !PencilColor(keys, &colorIndex, &brush)) return;
    HDC sample = SampleWindow ? GetDC(SampleWindow) : 0;
    PaintCellSquare(sample, x, y, colorIndex);
    if (sample) ReleaseDC(SampleWindow, sample);

    // The enlarged square is not cut to the grid: the window clips it. Without its brush
    // the square is repainted from the image instead.
    if (!EditWindow) return;
    int cell = LayoutMetrics.CellSize, half = ToolLineWidth();
    RECT square{(cx - half) * cell, (cy - half) * cell, (cx + half) * cell + cell, (cy + half) * cell + cell};
    HDC edit = brush ? GetDC(EditWindow) : 0;
    if (!edit) {
        InvalidateRect(EditWindow, &square, FALSE);
        return;
    }
    FillRect(edit, &square, brush);
    ReleaseDC(EditWindow, edit);
}
