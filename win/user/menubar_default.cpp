// Stand-ins for the menu bar's hooks until the menu module defines them: a plain band in
// the menu colour with the line under it, and no tracking.
#include "win/user/core_state.h"

int MenuBarHeight(HWND window, int width)
{
    Window* w = WindowFromHandle(window);
    return w && w->menu ? GetSystemMetrics(SM_CYMENU) : 0;
}

void MenuBarPaint(HWND window, HDC hdc, const RECT& bar)
{
    RECT band{bar.left, bar.top, bar.right, bar.bottom - 1};
    FillRect(hdc, &band, SysColorBrush(COLOR_MENU));
    RECT line{bar.left, bar.bottom - 1, bar.right, bar.bottom};
    FillRect(hdc, &line, SysColorBrush(COLOR_WINDOWFRAME));
}

void MenuBarMouse(HWND window, POINT screen) {}

BOOL MenuBarKey(HWND window, UINT vk) { return FALSE; }

// Menus from resources come with the resource loader; until then a class menu is none.
HMENU LoadMenu(HINSTANCE instance, LPCSTR name) { return nullptr; }
