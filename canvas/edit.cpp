// The edit window: the magnified grid painted from WorkImage, the cursor of the current
// tool, and the two-button mouse protocol that hands presses, moves and releases to it.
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
    int tool = EditorState.CurrentTool;
    if (tool != IDT_SELECT) SaveUndo();
    if (tool == IDT_PENCIL) {
        PencilPaintAt(keys, x, y);
        RefreshCursor();
    } else if (tool != IDT_HYPO) {
        RubberBandStart(window, button, x, y);
    }
}

// The fill and the shapes take the colour of the button that ends the action, or the
// screen colour in screen mode.
void EditButtonUp(HWND window, int x, int y, int button)
{
    int colorIndex;
    HBRUSH brush;
    ToolColor(button, &colorIndex, &brush);
    int tool = EditorState.CurrentTool;
    if (tool == IDT_HYPO)
        FloodFill((WORD)x, (WORD)y, colorIndex);
    else if (tool != IDT_PENCIL)
        RubberBandFinish(window, button, x, y, colorIndex);
    ReleaseCapture();
}

void EditMouseMove(HWND window, WORD keys, int x, int y)
{
    if (!EditorState.LeftButtonDown && !EditorState.RightButtonDown) return;
    if (EditorState.CurrentTool == IDT_PENCIL) {
        PencilPaintAt(keys, x, y);
        RefreshCursor();
    } else if (EditorState.CurrentTool != IDT_HYPO) {
        RubberBandTrack(window, x, y);
    }
}

}  // namespace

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
