// Screen capture: while the mode lasts the main window holds the mouse and the keyboard, and
// every move takes the 32 x 32 screen pixels around the pointer into WorkImage, mapped onto
// the palette and shown magnified in the edit window. The contexts and the locked image are
// held from BeginCapture to EndCapture and exist at no other time.
#include "canvas/canvas.h"
#include "image/image.h"
#include "palette/tools.h"
#include "records/ids.h"
#include "records/layout.h"
#include "records/marquee.h"
#include "records/state.h"
#include "win/windows.h"

#include <cstring>

namespace {

// What the mode holds.
struct CaptureHold {
    HDC display;  // the whole screen
    HDC edit;     // the edit window
    HGLOBAL bitsBlock, headerBlock;
    BYTE* bits;  // WorkImage's blocks, locked
    BYTE* header;
};

CaptureHold Hold;

// Gives the capture tool's button back to the tool of CaptureReturnSlot, as a click on it.
void ReturnToTool()
{
    int slot = EditorState.CaptureReturnSlot;
    if (slot >= 0 && slot < 16 && ToolTable[slot].window) SendMessage(ToolTable[slot].window, WM_LBUTTONUP, 0, 0);
}

void ReleaseHold()
{
    if (Hold.display) DeleteDC(Hold.display);
    if (Hold.edit) ReleaseDC(EditWindow, Hold.edit);
    if (Hold.header) GlobalUnlock(Hold.headerBlock);
    if (Hold.bits) GlobalUnlock(Hold.bitsBlock);
    Hold = {};
}

// The contexts and the locked blocks; false (nothing held) when one cannot be had.
bool TakeHold()
{
    Hold.display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    Hold.edit = GetDC(EditWindow);
    Hold.bitsBlock = WorkImage.bits;
    Hold.headerBlock = WorkImage.header;
    Hold.bits = (BYTE*)GlobalLock(Hold.bitsBlock);
    Hold.header = (BYTE*)GlobalLock(Hold.headerBlock);
    if (Hold.display && Hold.edit && Hold.bits && Hold.header) return true;
    ReleaseHold();
    return false;
}

void MovePointerBy(int dx, int dy)
{
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(MainWindow, &p);
    p.x += dx;
    p.y += dy;
    ClientToScreen(MainWindow, &p);
    SetCursorPos(p.x, p.y);  // the move that follows brings the next sample
}

}  // namespace

void BeginCapture()
{
    if (EditorState.CaptureMode == 1) return;  // one mode at a time: its contexts and locks are held once
    HideSelection();
    // Taken before anything changes, so that a capture that cannot start changes nothing.
    if (!TakeHold()) {
        ReportError("Unable to read the screen for capture");
        // Begun with the capture button, whose tool is current now: the tool of before
        // comes back. Begun from the menu, the current tool stays.
        if (EditorState.CurrentTool == IDT_CAPTURE) ReturnToTool();
        return;
    }
    SaveUndo();
    std::memset(Hold.bits + ICON_COLOR_BYTES, 0, ICON_MASK_BYTES);  // every pixel opaque
    EditorState.CaptureMode = 1;
    SetCapture(MainWindow);
    HCURSOR box = LoadCursor(AppInstance, "box");
    SetCursor(box ? box : LoadCursor(0, IDC_ARROW));
    SetFocus(MainWindow);
}

void CaptureSample(HWND mainWindow, int x, int y)
{
    if (EditorState.CaptureMode != 1 || !Hold.bits) return;
    POINT p = {(SHORT)x, (SHORT)y};
    ClientToScreen(mainWindow, &p);
    // A pixel beyond the screen's edge has no colour and becomes white, as any colour that
    // is not exactly in the palette does.
    for (int r = 0; r < ICON_SIDE; ++r)
        for (int c = 0; c < ICON_SIDE; ++c)
            SetColorIndex(c, r, Hold.bits, ColorIndexOf(GetPixel(Hold.display, p.x - 16 + c, p.y - 16 + r)));
    int side = ICON_SIDE * LayoutMetrics.CellSize;
    StretchDIBits(Hold.edit, 0, 0, side, side, 0, 0, (int)HeaderDword(Hold.header, HDR_WIDTH),
        (int)HeaderDword(Hold.header, HDR_HEIGHT), Hold.bits, (const BITMAPINFO*)Hold.header, DIB_RGB_COLORS, SRCCOPY);
    CursorRefreshHook();
}

void CaptureKey(int virtualKey)
{
    if (EditorState.CaptureMode != 1) return;
    switch (virtualKey) {
    case VK_LEFT: MovePointerBy(-1, 0); break;
    case VK_UP: MovePointerBy(0, -1); break;
    case VK_RIGHT: MovePointerBy(1, 0); break;
    case VK_DOWN: MovePointerBy(0, 1); break;
    case VK_RETURN: {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(MainWindow, &p);
        SendMessage(MainWindow, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        break;
    }
    }
}

void EndCapture()
{
    if (EditorState.CaptureMode != 1) return;
    EditorState.CaptureMode = 0;
    ReleaseCapture();
    SetCursor(LoadCursor(0, IDC_ARROW));
    ReleaseHold();
    InvalidateRect(EditWindow, nullptr, FALSE);
    InvalidateRect(SampleWindow, nullptr, FALSE);
    ReturnToTool();
}
