// The edit window: the magnified grid painted from WorkImage, the cursor of the current
// tool, the two-button mouse protocol, and the table of what each tool does on a press, a
// move and a release.
#include "canvas/canvas.h"

#include "canvas/pencil.h"
#include "image/image.h"
#include "palette/palette.h"
#include "palette/tools.h"
#include "records/ids.h"
#include "records/layout.h"
#include "records/marquee.h"
#include "records/state.h"

namespace {

void RefreshCursor()
{
    if (CursorRefreshHook) CursorRefreshHook();
}

// The whole grid is drawn on every paint; a shown marquee is drawn again on top of it.
void PaintGrid(HWND window)
{
    PAINTSTRUCT paint;
    if (!WorkImage.bits || !WorkImage.header) {
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return;
    }
    {
        LockedBlock bits(WorkImage.bits), header(WorkImage.header);
        HDC dc = BeginPaint(window, &paint);
        if (dc && bits.bytes && header.bytes) {
            int side = ICON_SIDE * LayoutMetrics.CellSize;
            StretchDIBits(dc, 0, 0, side, side, 0, 0, (int)HeaderDword(header.bytes, HDR_WIDTH),
                (int)HeaderDword(header.bytes, HDR_HEIGHT), bits.bytes, (const BITMAPINFO*)header.bytes, DIB_RGB_COLORS,
                SRCCOPY);
        }
        EndPaint(window, &paint);
    }
    RedrawMarquee(window);
}

void ShowToolCursor()
{
    int slot = EditorState.SelectedSlot;
    if (slot < 0 || slot >= 16) return;
    const ToolSlot& tool = ToolTable[slot];
    int which = tool.flags & TF_WIDTHCURSOR ? CurrentLineWidth() : 0;
    SetCursor(tool.cursor[which]);
}

void EditButtonDown(HWND window, WORD keys, int x, int y, int button)
{
    SetCapture(window);
    HideMarquee(window);
    const ToolActionRow& tool = CurrentToolActions();
    if (tool.takesUndo) SaveUndo();
    if (tool.press) tool.press(window, keys, x, y, button);
}

// The fill and the shapes take the colour of the button that ends the action, or the
// screen colour in screen mode.
void EditButtonUp(HWND window, int x, int y, int button)
{
    int colorIndex;
    HBRUSH brush;
    ToolColor(button, &colorIndex, &brush);
    const ToolActionRow& tool = CurrentToolActions();
    if (tool.release) tool.release(window, x, y, colorIndex, button);
    ReleaseCapture();
}

void EditMouseMove(HWND window, WORD keys, int x, int y)
{
    if (!EditorState.LeftButtonDown && !EditorState.RightButtonDown) return;
    const ToolActionRow& tool = CurrentToolActions();
    if (tool.move) tool.move(window, keys, x, y);
}

// ---- The tools on the grid ----------------------------------------------------------------

// The pencil paints straight onto the screen at the press and at every move.
void PencilMove(HWND, WORD keys, int x, int y)
{
    PencilPaintAt(keys, x, y);
    RefreshCursor();
}
void PencilPress(HWND window, WORD keys, int x, int y, int) { PencilMove(window, keys, x, y); }

void FillRelease(HWND, int x, int y, int colorIndex, int) { FloodFill((WORD)x, (WORD)y, colorIndex); }

// The command buttons and screen capture are current on the grid for a moment at most
// (a capture holds the mouse): their drag draws nothing.
// clang-format off
constexpr ToolActionRow kDragOnly =
    {RubberBandStart, RubberBandTrack, RubberBandFinish, true, nullptr, BAND_CELLS, nullptr, 0};

const ToolActionRow kToolActions[16] = {
    /* line */      {RubberBandStart, RubberBandTrack, RubberBandFinish, true, TrackLine, BAND_RAW, DrawLineShape, 0},
    /* sline */     {RubberBandStart, RubberBandTrack, RubberBandFinish, true, TrackLine, BAND_LINE_CELLS, DrawLineShape, 0},
    /* pencil */    {PencilPress, PencilMove, nullptr, true, nullptr, BAND_RAW, nullptr, 0},
    /* hypo */      {nullptr, nullptr, FillRelease, true, nullptr, BAND_RAW, nullptr, 0},
    /* linesz */    kDragOnly,
    /* select */    {RubberBandStart, RubberBandTrack, SelectionDragFinish, false, TrackMarquee, BAND_CELLS, nullptr, 0},
    /* horz */      kDragOnly,
    /* vert */      kDragOnly,
    /* rotate */    kDragOnly,
    /* capture */   kDragOnly,
    /* square */    {RubberBandStart, RubberBandTrack, RubberBandFinish, true, TrackMarquee, BAND_CELLS, DrawRectShape, 0},
    /* fsquare */   {RubberBandStart, RubberBandTrack, RubberBandFinish, true, TrackMarquee, BAND_CELLS, DrawRectShape, 1},
    /* rndsqu */    {RubberBandStart, RubberBandTrack, RubberBandFinish, true, TrackRoundRect, BAND_CELLS, DrawRoundRectShape, 0},
    /* frndsqu */   {RubberBandStart, RubberBandTrack, RubberBandFinish, true, TrackRoundRect, BAND_CELLS, DrawRoundRectShape, 1},
    /* circle */    {RubberBandStart, RubberBandTrack, RubberBandFinish, true, TrackEllipse, BAND_CELLS, DrawEllipseShape, 0},
    /* fcircle */   {RubberBandStart, RubberBandTrack, RubberBandFinish, true, TrackEllipse, BAND_CELLS, DrawEllipseShape, 1},
};
// clang-format on

}  // namespace

const ToolActionRow& CurrentToolActions()
{
    int slot = EditorState.CurrentTool - IDT_LINE;
    return slot >= 0 && slot < 16 ? kToolActions[slot] : kDragOnly;
}

LRESULT CALLBACK ORVEDITPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WORD keys = (WORD)wParam;
    int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_PAINT: PaintGrid(window); return 0;
    case WM_SETCURSOR:
        ShowToolCursor();  // over the border too, so the main window never overrides it
        return 0;
    case WM_MOUSEMOVE: EditMouseMove(window, keys, x, y); return 0;
    case WM_LBUTTONDOWN:
        if (EditorState.RightButtonDown != 1) {
            EditorState.LeftButtonDown = 1;
            EditButtonDown(window, keys, x, y, 1);
        }
        return 0;
    case WM_RBUTTONDOWN:
        if (EditorState.LeftButtonDown != 1) {
            EditorState.RightButtonDown = 1;
            EditButtonDown(window, keys, x, y, 2);
        }
        return 0;
    case WM_LBUTTONUP:
        if (EditorState.LeftButtonDown != 0) {
            EditorState.LeftButtonDown = 0;
            EditButtonUp(window, x, y, 1);
        }
        return 0;
    case WM_RBUTTONUP:
        if (EditorState.RightButtonDown != 0) {
            EditorState.RightButtonDown = 0;
            EditButtonUp(window, x, y, 2);
        }
        return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}
