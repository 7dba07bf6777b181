// A window's menu bar: GetMenu and SetMenu, its height for the frame's layout, and its
// drawing in the Windows 3.1 manner (the system font, the lit item in the highlight colour,
// '&' mnemonics underlined, grayed items in gray).
#include "win/user/ui_internal.h"
#include "win/kernel/kernel.h"
#include "win/user/window_internal.h"

namespace {

// Lays out, measures and paints the bar. Height, painting and the on-screen item rectangles all
// take their geometry from BarLayout, which measures in a temporary memory DC, so they agree on
// where items wrap for a given width. GetMenu is the common gate: a child window or a destroyed
// menu counts as having no bar. SetMenu and HiliteMenuItem change state first and then redraw
// through DrawMenuBar, which finds the bar's rectangle and hands it to MenuBarPaint.
MenuBarLayout BarLayout(HMENU menu, int width)
{
    MenuRecord* record = MenuFromHandle(menu);
    if (!record) return {};
    KernelSystemWork system;
    HDC dc = CreateCompatibleDC(nullptr);
    MenuBarLayout layout = LayoutMenuBar(*record, width, GetSystemMetrics(SM_CYMENU), MenuMeasure(dc));
    DeleteDC(dc);
    return layout;
}

void DrawBarItem(HDC dc, const MenuItem& item, const RECT& r, bool lit)
{
    COLORREF back = lit ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_MENU);
    FillColor(dc, r, back);
    bool gray = (item.flags & MF_GRAYED) != 0;  // disabled alone looks normal
    // Gray wins over lit for the text, while the background still shows the highlight.
    SetTextColor(dc, gray  ? GetSysColor(COLOR_GRAYTEXT)
                     : lit ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                           : GetSysColor(COLOR_MENUTEXT));
    SetBkMode(dc, TRANSPARENT);
    RECT text = r;
    // Text after a tab is left out, as in LayoutMenuBar, which measures only the left part.
    std::string left = item.text.substr(0, item.text.find('\t'));
    DrawText(dc, left.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace

TextMeasure MenuMeasure(HDC dc)
{
    // The font stays selected on return, so the caller's later text on this DC is drawn in the
    // font that was measured.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    return MeasureOf(dc);
}

HMENU GetMenu(HWND window)
{
    Window* w = WindowFromHandle(window);
    if (!w || (w->style & WS_CHILD)) return nullptr;
    // The window may still hold the handle of a menu destroyed since; that reads as no menu.
    return MenuFromHandle(w->menu) ? w->menu : nullptr;
}

BOOL SetMenu(HWND window, HMENU menu)
{
    Window* w = WindowFromHandle(window);
    if (!w || (w->style & WS_CHILD)) return FALSE;
    // Null is allowed and takes the bar away. The previous menu is not freed, so it stays with the
    // caller.
    if (menu && !MenuFromHandle(menu)) return FALSE;
    w->menu = menu;
    // The frame changes: the client area shrinks or grows by the bar.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    DrawMenuBar(window);
    return TRUE;
}

int MenuBarHeight(HWND window, int width)
{
    HMENU menu = GetMenu(window);
    if (!menu) return 0;
    // The width matters because items that don't fit wrap and add rows.
    return BarLayout(menu, width).height;
}

void MenuBarPaint(HWND window, HDC dc, const RECT& bar)
{
    HMENU menu = GetMenu(window);
    MenuRecord* record = MenuFromHandle(menu);
    if (!record) return;
    FillColor(dc, bar, GetSysColor(COLOR_MENU));
    // BarLayout measures on a DC of its own, so the font has to be selected here as well.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    MenuBarLayout layout = BarLayout(menu, bar.right - bar.left);
    const MenuTracking* tracking = CurrentMenuTracking();
    // Tracking in another window, or of another menu, lights nothing here: -1 matches no index.
    int lit = tracking && tracking->owner == window && tracking->bar == menu ? tracking->barItem : -1;
    for (size_t i = 0; i < record->items.size(); ++i) {
        RECT r = layout.items[i];
        OffsetRect(&r, bar.left, bar.top);
        if (r.bottom > bar.bottom) r.bottom = bar.bottom;
        DrawBarItem(dc, record->items[i], r, static_cast<int>(i) == lit || (record->items[i].flags & MF_HILITE));
    }
    // The line under the bar, between it and the client area.
    FillColor(dc, RECT{bar.left, bar.bottom - 1, bar.right, bar.bottom}, GetSysColor(COLOR_WINDOWFRAME));
}

std::vector<RECT> MenuBarItemsOnScreen(HWND window)
{
    Window* w = WindowFromHandle(window);
    HMENU menu = GetMenu(window);
    if (!w || !menu) return {};
    NonClientLayout nc = LayoutNonClient(w, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top);
    POINT origin = WindowOrigin(w);
    std::vector<RECT> items = BarLayout(menu, nc.menuBar.right - nc.menuBar.left).items;
    // Item rectangles start at the bar's corner. With the window at x 100, the bar 4 in and an
    // item at 30, the item lands at 134.
    for (RECT& r : items) OffsetRect(&r, origin.x + nc.menuBar.left, origin.y + nc.menuBar.top);
    return items;
}

void DrawMenuBar(HWND window)
{
    Window* w = WindowFromHandle(window);
    if (!w || !GetMenu(window)) return;
    NonClientLayout nc = LayoutNonClient(w, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top);
    // The bar lies outside the client area, so it needs the window DC.
    HDC dc = GetWindowDC(window);
    if (!dc) return;
    MenuBarPaint(window, dc, nc.menuBar);
    ReleaseDC(window, dc);
}

BOOL HiliteMenuItem(HWND window, HMENU menu, UINT item, UINT flags)
{
    HMENU owner;
    int index;
    if (!MenuFindItem(menu, item, flags, &owner, &index)) return FALSE;
    MenuItem& entry = MenuFromHandle(owner)->items[index];
    entry.flags = (entry.flags & ~MF_HILITE) | (flags & MF_HILITE);
    // A command may be found in a nested pop-up; its flag changes but the bar looks the same, so
    // nothing is redrawn.
    if (owner == GetMenu(window)) DrawMenuBar(window);
    return TRUE;
}
