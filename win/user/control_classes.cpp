// The classes USER itself provides: the controls, the dialog window, the pop-up menu window
// and the edges of the move and size tracking frame, registered once before any program class.
#include "win/user/core_state.h"
#include "win/user/ui_internal.h"
#include "win/user/window_internal.h"

namespace {

// A small scroll bar control: it draws itself and reports the parts pressed to its parent
// with WM_VSCROLL; its position is kept by the parent, as programs of this kind do.
LRESULT CALLBACK ScrollBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(bar, &ps);
        RECT r;
        GetClientRect(bar, &r);
        DrawVScrollBar(dc, LayoutVScroll(r, 0, 0, 0));
        EndPaint(bar, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: {
        RECT r;
        GetClientRect(bar, &r);
        int part = VScrollHit(LayoutVScroll(r, 0, 0, 0), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (part >= 0 && GetParent(bar))
            SendMessage(GetParent(bar), WM_VSCROLL, static_cast<WPARAM>(part),
                MAKELPARAM(0, LOWORD(reinterpret_cast<uintptr_t>(bar))));
        return 0;
    }
    default: return DefWindowProc(bar, message, wParam, lParam);
    }
}

struct SystemClass {
    const char* name;
    WNDPROC proc;
    UINT style;
    LPCSTR cursor;
    int background;  // a COLOR_* + 1, or 0 for none
};

}  // namespace

LRESULT CALLBACK ScrollBarWndProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ScrollBarProc(bar, message, wParam, lParam);
}

void RegisterSystemClasses()
{
    const SystemClass classes[] = {
        {"BUTTON", ButtonWndProc, CS_DBLCLKS, IDC_ARROW, 0},
        {"EDIT", EditWndProc, CS_DBLCLKS, IDC_IBEAM, 0},
        {"STATIC", StaticWndProc, 0, IDC_ARROW, 0},
        {"LISTBOX", ListBoxWndProc, CS_DBLCLKS, IDC_ARROW, 0},
        {"SCROLLBAR", ScrollBarWndProc, CS_DBLCLKS, IDC_ARROW, 0},
        {kDialogClass, DialogWndProc, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW, COLOR_WINDOW + 1},
        {kPopupMenuClass, PopupMenuWndProc, CS_SAVEBITS, IDC_ARROW, 0},
        {kMoveSizeFrameClass, MoveSizeFrameProc, 0, IDC_ARROW, 0},
    };
    for (const SystemClass& c : classes) {
        WNDCLASS wc{};
        wc.style = c.style;
        wc.lpfnWndProc = c.proc;
        wc.hCursor = SystemCursor(c.cursor);
        wc.hbrBackground = c.background ? (HBRUSH)(uintptr_t)c.background : nullptr;
        wc.lpszClassName = c.name;
        RegisterSystemClass(&wc);
    }
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name)
{
    if (!instance) return SystemCursor(name);
    const RESOURCEENTRY* entry = FindResource(instance, ResourceKind::Cursor, name);
    if (!entry) return nullptr;
    // Cursors are shared: the same resource gives the same handle.
    static std::vector<std::pair<const void*, HCURSOR>> loaded;
    for (const auto& [data, handle] : loaded)
        if (data == entry->data && CursorPlanes(handle)) return handle;
    HostCursor planes;
    if (!DecodeCursorGrid(*static_cast<const RESOURCEGRID*>(entry->data), &planes)) return nullptr;
    HCURSOR cursor = CursorNew(planes);
    if (cursor) loaded.emplace_back(entry->data, cursor);
    return cursor;
}
