// TranslateAccelerator: a key of the table becomes WM_COMMAND (1 in the high word of lParam)
// sent to the window. When the command is an item of the window's menu, WM_INITMENU and
// WM_INITMENUPOPUP come first, as when the menu is opened, and a grayed or disabled item
// takes the key without a command.
#include "win/user/ui_internal.h"
#include "win/user/window_internal.h"

namespace {

// The bar position of the pop-up that holds a menu, -1 when it is the bar itself or none.
int PopupPosition(HMENU bar, HMENU holder)
{
    MenuRecord* record = MenuFromHandle(bar);
    if (!record) return -1;
    for (size_t i = 0; i < record->items.size(); ++i) {
        if (record->items[i].popup == holder) return static_cast<int>(i);
    }
    return -1;
}

// Sends the menu's initialisation for an item and tells whether it may run.
bool ItemAllows(HWND window, UINT command)
{
    HMENU bar = GetMenu(window), holder;
    int index;
    if (!bar || !MenuFindItem(bar, command, MF_BYCOMMAND, &holder, &index)) return true;
    SendMessage(window, WM_INITMENU, (WPARAM)bar, 0);
    int position = PopupPosition(bar, holder);
    if (holder != bar) SendMessage(window, WM_INITMENUPOPUP, (WPARAM)holder, MAKELPARAM(position, 0));
    if (!MenuFindItem(GetMenu(window), command, MF_BYCOMMAND, &holder, &index)) return true;
    return !(MenuFromHandle(holder)->items[index].flags & (MF_GRAYED | MF_DISABLED));
}

}  // namespace

int TranslateAccelerator(HWND window, HACCEL table, MSG* msg)
{
    AccelRecord* record = AccelFromHandle(table);
    if (!record || !msg || !IsWindow(window)) return 0;
    UINT m = msg->message;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_CHAR && m != WM_SYSCHAR) return 0;
    bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    bool alt = GetKeyState(VK_MENU) < 0 || ((m == WM_SYSKEYDOWN || m == WM_SYSCHAR) && (msg->lParam & (1L << 29)));
    const ACCEL* entry = MatchAccelerator(*record, m, msg->wParam, shift, control, alt);
    if (!entry) return 0;
    UINT command = entry->cmd;
    if (!ItemAllows(window, command)) return 1;  // the key is taken, and nothing is sent
    SendMessage(window, WM_COMMAND, command, MAKELPARAM(0, 1));
    return 1;
}
