// Menu tracking: the modal loop that runs while a menu bar item or a pop-up is lit. The
// mouse (held by the owner's capture) lights and opens items and chooses on a release; the
// keyboard moves with the arrows (wrapping, over separators; Left and Right go round the bar
// and the owner's system menu), opens with Down and Enter,
// chooses with Enter or a mnemonic, and leaves with Escape, Alt or F10. WM_INITMENU and
// WM_INITMENUPOPUP come before anything shows; the chosen item's WM_COMMAND is posted after
// the loop ends.
#include "win/user/core_state.h"
#include "win/user/ui_internal.h"
#include "win/kernel/kernel.h"
#include "win/user/window_internal.h"

const char kPopupMenuClass[] = "#32768";

namespace {

MenuTracking* g_tracking = nullptr;

POINT ScreenPoint(const MSG* msg)
{
    POINT p{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
    ClientToScreen(msg->hwnd, &p);
    return p;
}

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// An item of a menu, or null when the menu or the item is no more: the program may change
// its menus while they are tracked.
const MenuItem* ItemOf(HMENU menu, int index)
{
    MenuRecord* record = MenuFromHandle(menu);
    if (!record || index < 0 || index >= static_cast<int>(record->items.size())) return nullptr;
    return &record->items[index];
}

PopupLayout LayoutOf(HMENU popup)
{
    MenuRecord* record = MenuFromHandle(popup);
    if (!record) return {};
    KernelSystemWork system;
    HDC dc = CreateCompatibleDC(nullptr);
    PopupLayout layout = LayoutPopup(*record, MenuMeasure(dc));
    DeleteDC(dc);
    return layout;
}

void RedrawPopup(MenuTracking& t)
{
    if (t.popupWindow) InvalidateRect(t.popupWindow, nullptr, FALSE), UpdateWindow(t.popupWindow);
}

void ClosePopup(MenuTracking& t)
{
    if (t.popupWindow && IsWindow(t.popupWindow)) DestroyWindow(t.popupWindow);
    t.popupWindow = nullptr;
    t.popup = nullptr;
    t.popupItem = -1;
}

// Shows a pop-up with its top-left corner at a screen point, kept on the screen.
void ShowPopup(MenuTracking& t, HMENU popup, POINT at, int position)
{
    ClosePopup(t);
    if (!MenuFromHandle(popup)) return;
    SendMessage(t.owner, WM_INITMENUPOPUP, (WPARAM)popup, MAKELPARAM(position, 0));
    PopupLayout layout = LayoutOf(popup);
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    at.x = std::max(0, std::min(at.x, sw - static_cast<int>(layout.size.cx)));
    at.y = std::max(0, std::min(at.y, sh - static_cast<int>(layout.size.cy)));
    t.popup = popup;
    t.popupWindow = CreateWindow(
        kPopupMenuClass, "", WS_POPUP, at.x, at.y, layout.size.cx, layout.size.cy, t.owner, nullptr, nullptr, nullptr);
    if (t.popupWindow) ShowWindow(t.popupWindow, SW_SHOWNOACTIVATE), UpdateWindow(t.popupWindow);
}

void LightBarItem(MenuTracking& t, int item, bool open)
{
    const MenuItem* entry = ItemOf(t.bar, item);
    if (!entry) return;
    HMENU popup = entry->popup;
    bool changed = item != t.barItem;
    t.barItem = item;
    if (changed || !open) ClosePopup(t);
    if (changed) DrawMenuBar(t.owner);
    std::vector<RECT> items = MenuBarItemsOnScreen(t.owner);
    if (open && !t.popup && popup && item < static_cast<int>(items.size()))
        ShowPopup(t, popup, POINT{items[item].left, items[item].bottom}, item);
}

void Choose(MenuTracking& t, const MenuItem& item)
{
    if (!MenuItemChoosable(item) || item.popup) return;
    t.chosen = item.id;
    t.choose = true;
    t.done = true;
}

void LightPopupItem(MenuTracking& t, int item)
{
    if (item == t.popupItem) return;
    t.popupItem = item;
    RedrawPopup(t);
}

// ---- Mouse ---------------------------------------------------------------------------------

int BarItemAt(const MenuTracking& t, POINT p) { return t.bar ? MenuItemAt(MenuBarItemsOnScreen(t.owner), p) : -1; }

int PopupItemAt(const MenuTracking& t, POINT p, bool* inPopup)
{
    *inPopup = false;
    if (!t.popupWindow) return -1;
    RECT r;
    GetWindowRect(t.popupWindow, &r);
    if (!Inside(r, p)) return -1;
    *inPopup = true;
    int at = MenuItemAt(LayoutOf(t.popup).items, POINT{p.x - r.left, p.y - r.top});
    const MenuRecord* record = MenuFromHandle(t.popup);
    return at >= 0 && record && !(record->items[at].flags & MF_SEPARATOR) ? at : -1;
}

void MouseMessage(MenuTracking& t, const MSG* msg)
{
    POINT p = ScreenPoint(msg);
    bool inPopup;
    int popupItem = PopupItemAt(t, p, &inPopup);
    int barItem = inPopup ? -1 : BarItemAt(t, p);
    switch (msg->message) {
    case WM_MOUSEMOVE:
        if (inPopup)
            LightPopupItem(t, popupItem);
        else if (barItem >= 0 && barItem != t.barItem && (t.buttonDown || t.popup))
            LightBarItem(t, barItem, true);
        else if (t.buttonDown)
            LightPopupItem(t, -1);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        t.buttonDown = true;
        if (inPopup)
            LightPopupItem(t, popupItem);
        else if (barItem >= 0 && barItem == t.barItem && t.popup)
            t.done = true;  // a click on the open title closes
        else if (barItem >= 0)
            LightBarItem(t, barItem, true);
        else
            t.done = true;  // a click outside the menu closes it
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        t.buttonDown = false;
        if (const MenuItem* item = inPopup ? ItemOf(t.popup, popupItem) : nullptr)
            Choose(t, *item);
        else if (const MenuItem* title = ItemOf(t.bar, barItem); title && !title->popup)
            Choose(t, *title);
        else if (!inPopup && barItem < 0)
            t.done = true;
        break;
    default: break;
    }
}

// ---- Keys ----------------------------------------------------------------------------------

// Leaves the tracking for the menu on the other side of the arrow (the system menu or the bar).
void Cross(MenuTracking& t, int direction)
{
    t.crossed = direction;
    t.done = true;
}

void StepBar(MenuTracking& t, int direction)
{
    MenuRecord* bar = MenuFromHandle(t.bar);
    if (!bar) {
        if (t.crosses) Cross(t, direction);
        return;
    }
    int next = MenuStep(*bar, t.barItem, direction);
    bool wraps = t.barItem >= 0 && (direction > 0 ? next <= t.barItem : next >= t.barItem);
    if (wraps && t.crosses) return Cross(t, direction);
    bool open = t.popup != nullptr;
    LightBarItem(t, next, open);
    if (open && t.popup) LightPopupItem(t, MenuStep(*MenuFromHandle(t.popup), -1, 1));
}

void OpenLit(MenuTracking& t)
{
    const MenuItem* title = ItemOf(t.bar, t.barItem);
    if (!title) return;
    if (!title->popup) return Choose(t, *title);
    LightBarItem(t, t.barItem, true);
    if (t.popup) LightPopupItem(t, MenuStep(*MenuFromHandle(t.popup), -1, 1));
}

void KeyMessage(MenuTracking& t, WPARAM vk)
{
    MenuRecord* popup = MenuFromHandle(t.popup);
    switch (vk) {
    case VK_MENU:
    case VK_F10: t.done = true; break;
    case VK_ESCAPE:
        if (popup && t.bar)
            ClosePopup(t);
        else
            t.done = true;
        break;
    case VK_LEFT: StepBar(t, -1); break;
    case VK_RIGHT: StepBar(t, 1); break;
    case VK_UP:
    case VK_DOWN:
        if (popup)
            LightPopupItem(t, MenuStep(*popup, t.popupItem, vk == VK_DOWN ? 1 : -1));
        else
            OpenLit(t);
        break;
    case VK_RETURN:
        if (const MenuItem* item = popup ? ItemOf(t.popup, t.popupItem) : nullptr)
            Choose(t, *item);
        else if (!popup)
            OpenLit(t);
        break;
    default: break;
    }
}

void CharMessage(MenuTracking& t, WPARAM ch)
{
    if (MenuRecord* popup = MenuFromHandle(t.popup)) {
        // The letter chooses the first item it underlines, even when a later one shares it;
        // a grayed item is lit and nothing chosen.
        int at = MenuFindMnemonic(*popup, static_cast<char>(ch));
        if (at < 0) return MessageBeep(0);
        LightPopupItem(t, at);
        Choose(t, popup->items[at]);
        return;
    }
    MenuRecord* bar = MenuFromHandle(t.bar);
    int at = bar ? MenuFindMnemonic(*bar, static_cast<char>(ch), t.barItem) : -1;
    if (at < 0) return MessageBeep(0);
    t.barItem = -1;
    LightBarItem(t, at, false);
    OpenLit(t);
}

bool TrackFilter(MSG* msg, void* data)
{
    MenuTracking& t = *static_cast<MenuTracking*>(data);
    if (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) return MouseMessage(t, msg), true;
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        // Letters become the characters that choose by mnemonic (the menus' mnemonics are
        // Windows-1252 letters); a letter of a layout without Latin letters, which no
        // mnemonic holds, chooses by its key's Latin letter.
        char32_t ch = KeyCharOf(msg->lParam);
        int byte = ch ? Cp1252ByteOf(ch) : -1;
        bool typed = byte > 0 && (byte >= 0x80 || TranslateMessage(msg));
        KeyMessage(t, msg->wParam);
        if (byte >= 0x80 && !t.done) CharMessage(t, (WPARAM)byte);
        char latin = typed || GetKeyState(VK_CONTROL) < 0 ? 0 : MnemonicOfKey((UINT)msg->wParam);
        if (latin && !t.done) CharMessage(t, (WPARAM)(BYTE)latin);
        return true;
    }
    case WM_CHAR:
    case WM_SYSCHAR: CharMessage(t, msg->wParam); return true;
    case WM_KEYUP:
    case WM_SYSKEYUP: return true;
    default: return false;
    }
}

// Runs the loop from the state Begin and the caller set up; posts the chosen command.
void Track(MenuTracking& t)
{
    // A capture held before the menu (a mode that holds the mouse, as a screen capture
    // does) is given back after it; otherwise the menu's own capture ends with it.
    HWND held = GetCapture();
    SetCapture(t.owner);
    // The pointer is the arrow over everything while a menu is up (the capture sends no
    // WM_SETCURSOR); the cursor from before comes back after, as a mode holding the mouse
    // set it once and keeps it.
    HCURSOR before = SetCursor(SystemCursor(IDC_ARROW));
    if (!t.done) RunModalLoop(&t.done, TrackFilter, &t);
    SetCursor(before);
    if (held && IsWindow(held)) {
        if (GetCapture() != held) SetCapture(held);
    } else if (GetCapture() == t.owner) {
        ReleaseCapture();
    }
    ClosePopup(t);
    t.barItem = -1;
    g_tracking = nullptr;
    if (t.bar && IsWindow(t.owner)) DrawMenuBar(t.owner);
    if (t.choose && IsWindow(t.owner)) PostMessage(t.owner, WM_COMMAND, t.chosen, 0);
}

// Makes t the menu being tracked (drawn lit from now on); false when none can start.
bool Begin(MenuTracking& t, HWND window)
{
    if (g_tracking || !IsWindow(window) || !IsWindowEnabled(window)) return false;
    t.owner = window;
    t.bar = GetMenu(window);
    if (!t.bar) return false;
    LONG style = GetWindowLong(window, GWL_STYLE);
    t.crosses = (style & WS_SYSMENU) && !(style & WS_CHILD);
    SendMessage(window, WM_INITMENU, (WPARAM)t.bar, 0);
    if (!MenuFromHandle(t.bar)) return false;  // the program may have taken the menu away
    g_tracking = &t;
    return true;
}

}  // namespace

const MenuTracking* CurrentMenuTracking() { return g_tracking; }

void CancelMenuTrackingOf(HWND window)
{
    if (!g_tracking || !window || g_tracking->owner != window || g_tracking->done) return;
    g_tracking->done = true;
    PostMessage(window, WM_NULL, 0, 0);  // the loop is waiting for input: this wakes it
}

void MenuBarMouse(HWND window, POINT screen)
{
    MenuTracking t;
    if (!Begin(t, window)) return;
    int item = BarItemAt(t, screen);
    if (item < 0) return void(g_tracking = nullptr);
    t.buttonDown = true;
    LightBarItem(t, item, true);
    Track(t);
    if (t.crossed) CrossMenus(window, t.crossed, true);
}

BOOL MenuBarKey(HWND window, UINT vk)
{
    HMENU bar = GetMenu(window);
    MenuRecord* record = MenuFromHandle(bar);
    if (!record || g_tracking) return FALSE;
    int item = 0;
    if (vk != VK_MENU && vk != VK_F10) {
        item = MenuFindMnemonic(*record, static_cast<char>(vk));
        if (item < 0) return FALSE;
    } else if (record->items.empty()) {
        return FALSE;
    }
    MenuTracking t;
    if (!Begin(t, window)) return FALSE;
    LightBarItem(t, item, false);
    if (vk != VK_MENU && vk != VK_F10) OpenLit(t);
    Track(t);
    if (t.crossed) CrossMenus(window, t.crossed, true);
    return TRUE;
}

// The bar entered from the system menu: Right opens its first item, Left its last.
static int TrackBarFromEnd(HWND window, int direction)
{
    MenuTracking t;
    if (!Begin(t, window)) return 0;
    MenuRecord* bar = MenuFromHandle(t.bar);
    int item = bar ? MenuStep(*bar, -1, direction) : -1;
    if (item < 0) {
        g_tracking = nullptr;
        return 0;
    }
    LightBarItem(t, item, true);
    if (MenuRecord* popup = MenuFromHandle(t.popup)) LightPopupItem(t, MenuStep(*popup, -1, 1));
    Track(t);
    return t.crossed;
}

void CrossMenus(HWND window, int direction, bool toSystemMenu)
{
    // A loop, not calls within calls: a user may go round many times.
    while (direction != 0 && IsWindow(window)) {
        if (toSystemMenu) {
            Window* w = WindowFromHandle(window);
            direction = w ? RunSystemMenu(w, false) : 0;
        } else {
            direction = TrackBarFromEnd(window, direction);
        }
        toSystemMenu = !toSystemMenu;
    }
}

// A pop-up tracked on its own; returns the arrow that left it for the bar when it crosses.
// One opened from the keyboard shows its first item lit, as a menu of the bar does.
static int TrackAlone(HMENU menu, UINT flags, int x, int y, HWND owner, bool crosses, bool byKeyboard)
{
    MenuTracking t;
    t.owner = owner;
    t.crosses = crosses;
    SendMessage(owner, WM_INITMENU, (WPARAM)menu, 0);
    g_tracking = &t;
    SIZE size = LayoutOf(menu).size;
    if (flags & TPM_RIGHTALIGN)
        x -= size.cx;
    else if (flags & TPM_CENTERALIGN)
        x -= size.cx / 2;
    ShowPopup(t, menu, POINT{x, y}, 0);
    if (MenuRecord* popup = MenuFromHandle(t.popup); popup && byKeyboard) LightPopupItem(t, MenuStep(*popup, -1, 1));
    t.buttonDown = (GetKeyState(VK_LBUTTON) < 0);
    Track(t);
    return t.crossed;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    if (!MenuFromHandle(menu) || !IsWindow(owner) || g_tracking) return FALSE;
    TrackAlone(menu, flags, x, y, owner, false, false);
    return TRUE;
}

int TrackSystemMenuPopup(HMENU menu, const RECT& box, HWND owner, bool byKeyboard)
{
    if (!MenuFromHandle(menu) || !IsWindow(owner) || g_tracking) return 0;
    int y = box.bottom + 1, height = LayoutOf(menu).size.cy;
    if (y + height > GetSystemMetrics(SM_CYSCREEN) && box.top - height >= 0) y = box.top - height;
    return TrackAlone(menu, TPM_LEFTALIGN, box.left, y, owner, GetMenu(owner) != nullptr, byKeyboard);
}

// ---- The pop-up window -----------------------------------------------------------------------

static void DrawCheck(HDC dc, int x, int y, COLORREF color)
{
    static const char* kMark[] = {"......#", ".....##", "#...##.", "##.##..", ".###...", "..#...."};
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 7; ++col)
            if (kMark[row][col] == '#') SetPixel(dc, x + col, y + row, color);
}

static void DrawPopupItem(HDC dc, const MenuItem& item, const RECT& r, int keyColumn, bool lit)
{
    if (item.flags & MF_SEPARATOR) {
        int y = (r.top + r.bottom) / 2;
        FillColor(dc, RECT{r.left, y, r.right, y + 1}, GetSysColor(COLOR_MENUTEXT));
        return;
    }
    FillColor(dc, r, lit ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_MENU));
    bool gray = (item.flags & MF_GRAYED) != 0;  // disabled alone looks normal, but cannot be chosen
    COLORREF ink = gray  ? GetSysColor(COLOR_GRAYTEXT)
                   : lit ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                         : GetSysColor(COLOR_MENUTEXT);
    SetTextColor(dc, ink);
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    int check = 2 * tm.tmAveCharWidth;
    if (item.flags & MF_CHECKED) DrawCheck(dc, r.left + (check - 7) / 2, (r.top + r.bottom) / 2 - 3, ink);
    size_t tab = item.text.find('\t');
    std::string left = item.text.substr(0, tab);
    RECT text{r.left + check, r.top, r.right, r.bottom};
    DrawText(dc, left.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (tab != std::string::npos) {
        std::string right = item.text.substr(tab + 1);
        RECT keys{keyColumn, r.top, r.right, r.bottom};
        DrawText(dc, right.c_str(), -1, &keys, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void PaintPopup(HWND popupWindow, HDC dc)
{
    RECT r;
    GetClientRect(popupWindow, &r);
    FillColor(dc, r, GetSysColor(COLOR_MENU));
    FrameColor(dc, r, GetSysColor(COLOR_WINDOWFRAME));
    if (!g_tracking || g_tracking->popupWindow != popupWindow) return;
    MenuRecord* record = MenuFromHandle(g_tracking->popup);
    if (!record) return;
    PopupLayout layout = LayoutPopup(*record, MenuMeasure(dc));
    for (size_t i = 0; i < record->items.size(); ++i)
        DrawPopupItem(
            dc, record->items[i], layout.items[i], layout.keyColumn, static_cast<int>(i) == g_tracking->popupItem);
}

LRESULT CALLBACK PopupMenuWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        PaintPopup(window, dc);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}
