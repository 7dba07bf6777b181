// The main window procedure: every message of the main window either is handled here or
// goes to the window that owns it (the layout, the buttons, the dispatcher, screen capture).
#include "app/frame.h"

#include "app/placement.h"
#include "canvas/canvas.h"
#include "files/files.h"
#include "image/image.h"
#include "palette/palette.h"
#include "palette/tools.h"
#include "records/ids.h"
#include "records/marquee.h"
#include "records/state.h"

namespace {

// The class word at offset 0 counts the main windows that share the class and its brush.
constexpr int kUseCounter = 0;

void MainCreated(HWND window)
{
    SetClassWord(window, kUseCounter, (WORD)(GetClassWord(window, kUseCounter) + 1));
    DragAcceptFiles(window, TRUE);
}

// Frees what lives for the run and ends the message loop. The last main window takes the
// class brush with it.
void MainDestroyed(HWND window)
{
    WORD users = GetClassWord(window, kUseCounter);
    if (users == 1)
        DeleteObject((HGDIOBJ)GetClassHandle(window, GCW_HBRBACKGROUND));
    else
        SetClassWord(window, kUseCounter, (WORD)(users - 1));
    if (UndoBits) GlobalFree(UndoBits);
    UndoBits = 0;
    for (ToolSlot& slot : ToolTable)
        for (HBITMAP& face : slot.face) {
            if (face) DeleteObject((HGDIOBJ)face);
            face = 0;
        }
    DeleteColorBrushes();
    if (DottedPen) DeleteObject((HGDIOBJ)DottedPen);
    DottedPen = 0;
    if (LabelFont && LabelFont != (HFONT)GetStockObject(SYSTEM_FIXED_FONT)) DeleteObject((HGDIOBJ)LabelFont);
    LabelFont = 0;
    PostQuitMessage(0);
}

void MainSized(WPARAM sizeType, LPARAM lParam)
{
    HideSelection();
    Relayout(sizeType, LOWORD(lParam), HIWORD(lParam));
}

// Leaving the program hides the marquee, whatever the tool.
void MainActivated(WPARAM state)
{
    if (LOWORD(state) == WA_INACTIVE) HideMarquee(EditWindow);
}

void MainPaint(HWND window)
{
    PAINTSTRUCT ps;
    BeginPaint(window, &ps);
    EndPaint(window, &ps);
}

void MainClose(HWND window)
{
    if (QuerySaveChanges() == NOT_SAVED) return;
    SavePlacementIfRestored(window);
    DestroyWindow(window);
}

// The new brush is made before the old one goes, so that the class never holds a deleted
// brush; when none can be made the old colour stays.
void MainSysColorChange(HWND window)
{
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_APPWORKSPACE));
    if (brush) {
        HGDIOBJ old = (HGDIOBJ)SetClassHandle(window, GCW_HBRBACKGROUND, (uintptr_t)brush);
        if (old) DeleteObject(old);
    }
    InvalidateRect(window, nullptr, TRUE);
}

// Files dragged from a file manager: taken when the first is an icon, and not while a screen
// capture holds the mouse and the keyboard; other drags are refused by the drag's own
// cursor, without a message.
BOOL MainTakesDrop(const DRAGINFO* info)
{
    return info && EditorState.CaptureMode != 1 && IsIconFileName(info->lpFileList);
}

// The first file dropped opens as File, Open opens a chosen one.
void MainDropFiles(HDROP drop)
{
    char path[MAX_PATH_CHARS] = "";
    DragQueryFile(drop, 0, path, sizeof path);
    DragFinish(drop);
    if (EditorState.CaptureMode != 1 && IsIconFileName(path)) FileOpenDropped(path);
}

}  // namespace

LRESULT CALLBACK APPWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool capturing = EditorState.CaptureMode == 1;
    switch (message) {
    case WM_CREATE: MainCreated(window); return 0;
    case WM_DESTROY: MainDestroyed(window); return 0;
    case WM_SIZE: MainSized(wParam, lParam); return 0;
    case WM_ACTIVATE: MainActivated(wParam); return 0;
    case WM_PAINT: MainPaint(window); return 0;
    case WM_CLOSE: MainClose(window); return 0;
    case WM_QUERYENDSESSION: return QuerySaveChanges() == NOT_SAVED ? 0 : 1;
    case WM_QUERYDROPOBJECT: return MainTakesDrop(reinterpret_cast<const DRAGINFO*>(lParam));
    case WM_DROPFILES: MainDropFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    case WM_SYSCOLORCHANGE: MainSysColorChange(window); return 0;
    case WM_GETMINMAXINFO: SetMinTrackSize(reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    case WM_DRAWITEM: DrawButtonItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return 0;
    case WM_COMMAND: DispatchCommand(window, LOWORD(wParam)); return 0;
    case WM_MOUSEMOVE:
        if (capturing) CaptureSample(window, (SHORT)LOWORD(lParam), (SHORT)HIWORD(lParam));
        return 0;
    case WM_KEYDOWN:
        if (capturing) CaptureKey((int)wParam);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        if (capturing) EndCapture();
        return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}
