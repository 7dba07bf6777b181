// The system menu behind the caption's box (and Alt+Space, and a click on a minimised
// window's icon): Restore, Move, Size, Minimize,
// Maximize and Close, as the window's style and state allow. The choice comes back as
// WM_SYSCOMMAND: the tracked pop-up posts its choice as WM_COMMAND, which is taken off the
// queue at once. A second press on the box while the menu is open closes the window,
// as a double click on the box does.
#include "win/user/core_state.h"

#include <iterator>

namespace {

// The choice the tracked menu posted to the window as WM_COMMAND, taken off the queue.
UINT TakeChoice(HWND hwnd)
{
    auto& q = User().posted;
    for (auto it = q.rbegin(); it != q.rend(); ++it)
        if (it->hwnd == hwnd && it->message == WM_COMMAND && it->wParam >= SC_SIZE) {
            UINT command = (UINT)it->wParam;
            q.erase(std::next(it).base());
            return command;
        }
    return 0;
}

struct SysItem {
    UINT command;
    const char* text;
    bool (*usable)(const Window* w);
};

bool Restorable(const Window* w) { return w->minimized || w->maximized; }
bool Never(const Window*) { return false; }  // moving and sizing by keyboard are not offered
bool Minimizable(const Window* w) { return (w->style & WS_MINIMIZEBOX) && !w->minimized; }
bool Maximizable(const Window* w) { return (w->style & WS_MAXIMIZEBOX) && !w->maximized; }
bool Always(const Window*) { return true; }

const SysItem kItems[] = {
    {SC_RESTORE, "&Restore", Restorable},
    {SC_MOVE, "&Move", Never},
    {SC_SIZE, "&Size", Never},
    {SC_MINIMIZE, "Mi&nimize", Minimizable},
    {SC_MAXIMIZE, "Ma&ximize", Maximizable},
    {0, nullptr, nullptr},
    {SC_CLOSE, "&Close\tAlt+F4", Always},
};

HMENU BuildMenu(const Window* w)
{
    HMENU menu = CreatePopupMenu();
    bool sizable = (w->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME)) != 0;
    for (const SysItem& item : kItems) {
        bool sizing = item.command != SC_MOVE && item.command != SC_CLOSE;
        if (!sizable && (sizing || !item.text)) continue;  // a dialog's menu: Move and Close
        if (!item.text)
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenu(menu, MF_STRING | (item.usable(w) ? MF_ENABLED : MF_GRAYED), item.command, item.text);
    }
    return menu;
}

}  // namespace

void ShowSystemMenu(Window* w, bool byMouse)
{
    HWND hwnd = w->handle;
    if (int crossed = RunSystemMenu(w, byMouse)) CrossMenus(hwnd, crossed, false);
}

int RunSystemMenu(Window* w, bool byMouse)
{
    if (!(w->style & WS_SYSMENU) || !IsTopLevel(w)) return 0;
    HWND hwnd = w->handle;
    NonClientLayout l = LayoutNonClient(w, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top);
    POINT o = WindowOrigin(w);
    RECT box = l.sysBox;
    OffsetRect(&box, o.x, o.y);
    if (w->minimized) GetWindowRect(hwnd, &box);  // an icon's menu opens beside the icon
    HMENU menu = BuildMenu(w);
    DWORD opened = (DWORD)GetMessageTime();
    int crossed = TrackSystemMenuPopup(menu, box, hwnd, !byMouse);
    DestroyMenu(menu);
    if (crossed) return crossed;
    if (UINT command = TakeChoice(hwnd)) {
        SendMessage(hwnd, WM_SYSCOMMAND, command, 0);
        return 0;
    }
    DWORD pos = GetMessagePos();
    POINT last{(SHORT)LOWORD(pos), (SHORT)HIWORD(pos)};
    DWORD elapsed = (DWORD)GetMessageTime() - opened;
    if (byMouse && elapsed > 0 && elapsed <= GetDoubleClickTime() && PtInRect(&box, last))
        SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}
