// The figure drawers and the commit of a figure into the image. A figure is drawn with the
// platform's own primitives at icon size; a second drawing on a blank monochrome bitmap
// tells which pixels it covers, and exactly those pixels take the colour and the mask.
#include "canvas/shapes.h"

#include "canvas/canvas.h"
#include "canvas/snap.h"
#include "image/image.h"
#include "palette/tools.h"
#include "records/layout.h"
#include "records/state.h"

#include <cstdlib>

namespace {

// RubberBand in icon pixels, each coordinate divided by the cell size toward zero.
bool FigureBox(int* l, int* t, int* r, int* b)
{
    int cell = LayoutMetrics.CellSize;
    if (cell < 1) return false;
    const SHORT* band = EditorState.RubberBand;
    *l = band[0] / cell;
    *t = band[1] / cell;
    *r = band[2] / cell;
    *b = band[3] / cell;
    return true;
}

// The corner ellipse of a rounded rectangle: a third of its shorter side.
int CornerDiameter(int l, int t, int r, int b)
{
    int w = std::abs(r - l), h = std::abs(b - t);
    return (w < h ? w : h) / 3;
}

// The coverage pass: the figure in white on a zeroed 32 x 32 monochrome bitmap made from
// a local block, whose bytes come back in coverage. False when a block, the context, the
// bitmap or the pen cannot be had.
bool FigureCoverage(HDC reference, int penWidth, int filled, ShapeDrawer drawer, BYTE* coverage)
{
    HLOCAL block = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, MONO_BYTES);
    if (!block) return false;
    bool done = false;
    BYTE* bytes = (BYTE*)LocalLock(block);
    HDC memory = bytes ? CreateCompatibleDC(reference) : 0;
    HBITMAP bitmap = memory ? CreateBitmap(ICON_SIDE, ICON_SIDE, 1, 1, bytes) : 0;
    HPEN pen = bitmap ? CreatePen(PS_INSIDEFRAME, penWidth, RGB(255, 255, 255)) : 0;
    if (pen) {
        HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
        HGDIOBJ oldPen = SelectObject(memory, pen);
        HGDIOBJ oldBrush = SelectObject(memory, GetStockObject(filled ? WHITE_BRUSH : NULL_BRUSH));
        drawer(memory);
        done = GetBitmapBits(bitmap, MONO_BYTES, bytes) == MONO_BYTES;
        for (int i = 0; done && i < MONO_BYTES; ++i) coverage[i] = bytes[i];
        SelectObject(memory, oldBrush);
        SelectObject(memory, oldPen);
        SelectObject(memory, oldBitmap);
        DeleteObject(pen);
    }
    if (bytes) LocalUnlock(block);
    LocalFree(block);
    if (memory) DeleteDC(memory);
    if (bitmap) DeleteObject(bitmap);
    return done;
}

void TakeCoveredPixels(const BYTE* coverage, int colorIndex)
{
    LockedBlock bits(WorkImage.bits);
    if (!bits.bytes) return;
    for (int y = 0; y < ICON_SIDE; ++y)
        for (int x = 0; x < ICON_SIDE; ++x)
            if (GetMonoBit(x, y, coverage)) {
                SetColorIndex(x, y, bits.bytes, colorIndex);
                SetMaskBit(x, y, bits.bytes, EditorState.ScreenMode == 1);
            }
}

// Without the coverage bitmap: the figure is drawn onto the sample window and its colours
// are read back. A pixel that still shows its own index's colour keeps that index, so a
// palette holding one colour twice keeps its pixels; one whose colour is in no palette
// entry keeps its index too. The mask stays as it was.
void TakeColorsFromSample(int penWidth, int colorIndex, int filled, ShapeDrawer drawer)
{
    if (!SampleWindow) return;
    UpdateWindow(SampleWindow);  // the sample must show the image before it is read
    HDC sample = GetDC(SampleWindow);
    if (!sample) return;
    COLORREF rgb = ColorTable[colorIndex];
    HPEN pen = CreatePen(PS_INSIDEFRAME, penWidth, rgb);
    HBRUSH brush = filled ? CreateSolidBrush(rgb) : 0;
    if (pen && (brush || !filled)) {
        HGDIOBJ oldPen = SelectObject(sample, pen);
        HGDIOBJ oldBrush = SelectObject(sample, brush ? (HGDIOBJ)brush : GetStockObject(NULL_BRUSH));
        drawer(sample);
        SelectObject(sample, oldBrush);
        SelectObject(sample, oldPen);
        LockedBlock bits(WorkImage.bits);
        for (int y = 0; bits.bytes && y < ICON_SIDE; ++y)
            for (int x = 0; x < ICON_SIDE; ++x) {
                COLORREF shown = GetPixel(sample, x, y);
                if (shown == ColorTable[GetColorIndex(x, y, bits.bytes)]) continue;
                for (int i = 0; i < 16; ++i)
                    if (ColorTable[i] == shown) {
                        SetColorIndex(x, y, bits.bytes, i);
                        break;
                    }
            }
    }
    if (pen) DeleteObject(pen);
    if (brush) DeleteObject(brush);
    ReleaseDC(SampleWindow, sample);
}

}  // namespace

void DrawLineShape(HDC dc)
{
    int l, t, r, b;
    if (!FigureBox(&l, &t, &r, &b)) return;
    MoveTo(dc, l, t);
    LineTo(dc, r, b);
}

void DrawRectShape(HDC dc)
{
    int l, t, r, b;
    if (FigureBox(&l, &t, &r, &b)) Rectangle(dc, l, t, r + 1, b + 1);
}

void DrawRoundRectShape(HDC dc)
{
    int l, t, r, b;
    if (!FigureBox(&l, &t, &r, &b)) return;
    int d = CornerDiameter(l, t, r, b);
    RoundRect(dc, l, t, r + 1, b + 1, d, d);
}

void DrawEllipseShape(HDC dc)
{
    int l, t, r, b;
    if (FigureBox(&l, &t, &r, &b)) Ellipse(dc, l, t, r + 1, b + 1);
}

int ShapePenWidth() { return ToolLineWidth() + 1; }

void CommitShape(int colorIndex, int filled, ShapeDrawer drawer)
{
    if (!WorkImage.bits) return;
    colorIndex &= 15;
    int penWidth = ShapePenWidth();
    HDC sample = SampleWindow ? GetDC(SampleWindow) : 0;
    BYTE coverage[MONO_BYTES];
    bool covered = FigureCoverage(sample, penWidth, filled, drawer, coverage);
    if (sample) ReleaseDC(SampleWindow, sample);
    if (covered) {
        TakeCoveredPixels(coverage, colorIndex);
    } else {
        TakeColorsFromSample(penWidth, colorIndex, filled, drawer);
        ReportError("Unable to allocate memory for temporary bitmap");
    }
    RepaintImage(false);
}

// ---- The preview during the drag ----------------------------------------------------------

namespace {

typedef void (*BoxOutline)(HDC dc, const SHORT* r);

void RoundRectOutline(HDC dc, const SHORT* r)
{
    int d = CornerDiameter(r[0], r[1], r[2], r[3]);
    RoundRect(dc, r[0], r[1], r[2], r[3], d, d);
}

void EllipseOutline(HDC dc, const SHORT* r) { Ellipse(dc, r[0], r[1], r[2], r[3]); }

// The box figures' preview: the old outline erased, the new one drawn on whole cells.
void TrackBox(HWND editWindow, int x, int y, BoxOutline outline)
{
    HDC dc = GetDC(editWindow);
    if (!dc) return;
    int oldRop = SetROP2(dc, R2_NOTXORPEN);
    SHORT* band = EditorState.RubberBand;
    SHORT next[4] = {band[0], band[1], (SHORT)x, (SHORT)y};
    SnapRectToCells(next, LayoutMetrics.CellSize);
    outline(dc, band);
    outline(dc, next);
    for (int i = 0; i < 4; ++i) band[i] = next[i];
    SetROP2(dc, oldRop);
    ReleaseDC(editWindow, dc);
}

}  // namespace

// The snapped line's end keeps to its eight directions while it moves, too.
void TrackLine(HWND editWindow, int x, int y)
{
    HDC dc = GetDC(editWindow);
    if (!dc) return;
    int oldRop = SetROP2(dc, R2_NOTXORPEN);
    SHORT* band = EditorState.RubberBand;
    MoveTo(dc, band[0], band[1]);
    LineTo(dc, band[2], band[3]);
    if (CurrentToolActions().snap == BAND_LINE_CELLS) {
        SnapLineEnd(band, x, y, LayoutMetrics.CellSize);
    } else {
        band[2] = (SHORT)x;
        band[3] = (SHORT)y;
    }
    MoveTo(dc, band[0], band[1]);
    LineTo(dc, band[2], band[3]);
    SetROP2(dc, oldRop);
    ReleaseDC(editWindow, dc);
}

void TrackRoundRect(HWND editWindow, int x, int y) { TrackBox(editWindow, x, y, RoundRectOutline); }
void TrackEllipse(HWND editWindow, int x, int y) { TrackBox(editWindow, x, y, EllipseOutline); }
