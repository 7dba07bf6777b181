// Input routing: the host's mouse and keyboard events become messages for the window under
// the pointer (or the capture) and the focus; capture, focus, activation and key state.
#include "win/user/core_state.h"

#include <algorithm>
#include <cstdlib>

// ---- Hit-testing ------------------------------------------------------------------------------

static bool ContainsScreen(const Window* w, POINT p)
{
    RECT r;
    GetWindowRect(w->handle, &r);
    return PtInRect(&r, p);
}

static HWND DeepestChildAt(HWND hwnd, POINT p)
{
    Window* w = WindowFromHandle(hwnd);
    for (HWND c : w->children) {
        Window* cw = WindowFromHandle(c);
        if (!cw || !(cw->style & WS_VISIBLE) || !ContainsScreen(cw, p)) continue;
        RECT client;
        POINT o = ClientOrigin(w);
        client = {o.x, o.y, o.x + w->client.right - w->client.left, o.y + w->client.bottom - w->client.top};
        if (!PtInRect(&client, p)) break;
        // A disabled child takes no input: the click belongs to its parent.
        if (cw->style & WS_DISABLED) break;
        return DeepestChildAt(c, p);
    }
    return hwnd;
}

HWND WindowAtPoint(POINT screen, int* hit)
{
    for (HWND top : User().topLevels) {
        Window* w = WindowFromHandle(top);
        if (!w || !(w->style & WS_VISIBLE) || w->minimized || !ContainsScreen(w, screen)) continue;
        HWND target = DeepestChildAt(top, screen);
        if (hit) *hit = (int)(SHORT)SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        return target;
    }
    if (hit) *hit = HTNOWHERE;
    return nullptr;
}

HWND WindowFromPoint(POINT screen) { return WindowAtPoint(screen, nullptr); }

HWND ChildWindowFromPoint(HWND parent, POINT client)
{
    Window* w = WindowFromHandle(parent);
    if (!w) return nullptr;
    RECT all{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    if (!PtInRect(&all, client)) return nullptr;
    for (HWND c : w->children) {
        Window* cw = WindowFromHandle(c);
        if (cw && (cw->style & WS_VISIBLE) && PtInRect(&cw->rect, client)) return c;
    }
    return parent;
}

bool WindowAcceptsInput(Window* w)
{
    for (; w; w = IsTopLevel(w) ? nullptr : WindowFromHandle(w->parent))
        if (w->style & WS_DISABLED) return false;
    return true;
}

// The enabled top-level that a disabled owner's input goes to: the popup it owns.
static HWND EnabledPopupOf(HWND owner)
{
    for (HWND top : User().topLevels) {
        Window* t = WindowFromHandle(top);
        if (t && t->owner == owner && IsWindowVisible(top)) {
            if (IsWindowEnabled(top)) return top;
            if (HWND deeper = EnabledPopupOf(top)) return deeper;
        }
    }
    return nullptr;
}

// ---- Key state --------------------------------------------------------------------------------

static void SetKey(UINT vk, bool down)
{
    BYTE& k = User().keys[vk & 0xff];
    if (down && !(k & 0x80)) k ^= 0x01;
    k = (BYTE)((k & 0x01) | (down ? 0x80 : 0));
}

static void SetModifiers(unsigned modifiers)
{
    SetKey(VK_SHIFT, modifiers & HostShift);
    SetKey(VK_CONTROL, modifiers & HostControl);
    SetKey(VK_MENU, modifiers & HostAlt);
}

static void SetButtons(unsigned buttons)
{
    SetKey(VK_LBUTTON, buttons & 1);
    SetKey(VK_MBUTTON, buttons & 2);
    SetKey(VK_RBUTTON, buttons & 4);
}

int GetKeyState(int vk)
{
    BYTE k = User().keys[vk & 0xff];
    return (SHORT)((k & 0x80 ? 0x8000 : 0) | (k & 0x01));
}

int GetAsyncKeyState(int vk) { return GetKeyState(vk) & 0x8000 ? (SHORT)0x8000 : 0; }

static WPARAM MouseKeys(unsigned buttons, unsigned modifiers)
{
    WPARAM k = 0;
    if (buttons & 1) k |= MK_LBUTTON;
    if (buttons & 2) k |= MK_MBUTTON;
    if (buttons & 4) k |= MK_RBUTTON;
    if (modifiers & HostShift) k |= MK_SHIFT;
    if (modifiers & HostControl) k |= MK_CONTROL;
    return k;
}

// ---- Mouse events -----------------------------------------------------------------------------

namespace {

// Client messages by button, for down, up and double click; non-client ones follow them at
// WM_NCMOUSEMOVE - WM_MOUSEMOVE.
UINT ButtonMessage(int button, int kind)
{
    static const UINT table[3][3] = {{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
        {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK}, {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK}};
    int b = button == HostRight ? 2 : button == HostMiddle ? 1 : 0;
    return table[b][kind];
}

// A second press of the same button on the same window within the double-click time of the
// first, by the times the presses were made, and inside the double-click rectangle centred
// on the first; the press after a double click starts a new pair.
bool IsDoubleClick(HWND target, UINT down, const HostEvent& e)
{
    UserState& u = User();
    bool close = std::abs(e.x - u.lastClickPos.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                 std::abs(e.y - u.lastClickPos.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    bool dbl = target == u.lastClickWindow && down == u.lastClickMessage && close &&
               e.time - u.lastClickTime <= u.doubleClickTime;
    if (dbl) {
        u.lastClickWindow = nullptr;
    } else {
        u.lastClickWindow = target;
        u.lastClickMessage = down;
        u.lastClickTime = e.time;
        u.lastClickPos = {e.x, e.y};
    }
    return dbl;
}

// A press on an inactive top-level activates it, as its WM_MOUSEACTIVATE answer allows;
// true when the press is to be eaten.
bool MouseActivate(HWND target, int hit, UINT message)
{
    Window* top = TopLevelOf(WindowFromHandle(target));
    if (!top || top->handle == User().active) return false;
    if (top->exStyle & WS_EX_TOPMOST) return false;
    HWND topHandle = top->handle;
    LRESULT answer = SendMessage(target, WM_MOUSEACTIVATE, (WPARAM)(uintptr_t)topHandle, MAKELPARAM(hit, message));
    if (answer == MA_NOACTIVATE) return false;
    if (IsWindow(topHandle)) ActivateWindow(topHandle, WA_CLICKACTIVE);
    return answer == MA_ACTIVATEANDEAT;
}

MSG MouseMessage(HWND hwnd, UINT message, WPARAM wParam, POINT screen, const HostEvent& e, bool client)
{
    MSG m{hwnd, message, wParam, 0, e.time, screen};
    POINT p = screen;
    if (client) ScreenToClient(hwnd, &p);
    m.lParam = MAKELPARAM((WORD)(SHORT)p.x, (WORD)(SHORT)p.y);
    return m;
}

// The event as the program sees it: buttons swapped after SwapMouseButton, and the pointer
// held inside the ClipCursor rectangle (warped back when it left it).
HostEvent LogicalMouse(HostEvent e)
{
    UserState& u = User();
    if (u.swapButtons) {
        if (e.button == HostLeft || e.button == HostRight) e.button = HostLeft + HostRight - e.button;
        e.buttons = (e.buttons & 2) | (e.buttons & 1) << 2 | (e.buttons & 4) >> 2;
    }
    if (u.cursorClipped) {
        int x = std::clamp(e.x, (int)u.cursorClip.left, (int)u.cursorClip.right - 1);
        int y = std::clamp(e.y, (int)u.cursorClip.top, (int)u.cursorClip.bottom - 1);
        if (x != e.x || y != e.y) Host().WarpPointer(x, y);
        e.x = x;
        e.y = y;
    }
    return e;
}

void MouseEvent(const HostEvent& event, std::deque<MSG>* out)
{
    UserState& u = User();
    const HostEvent e = LogicalMouse(event);
    POINT screen{e.x, e.y};
    u.pointer = screen;
    SetButtons(e.buttons);
    SetModifiers(e.modifiers);
    int kind = e.type == HostEventType::ButtonDown ? 0 : e.type == HostEventType::ButtonUp ? 1 : -1;
    UINT mouseMessage = kind < 0 ? WM_MOUSEMOVE : ButtonMessage(e.button, kind);
    WPARAM keys = MouseKeys(e.buttons, e.modifiers);
    if (u.capture && IsWindow(u.capture)) {
        out->push_back(MouseMessage(u.capture, mouseMessage, keys, screen, e, true));
        return;
    }
    int hit = HTNOWHERE;
    HWND target = WindowAtPoint(screen, &hit);
    if (!target) return;
    Window* w = WindowFromHandle(target);
    if (!w) return;  // its hit test destroyed it
    if (!WindowAcceptsInput(w)) {
        // A disabled window: the cursor is set for an error; a press beeps and brings up the
        // popup that keeps it disabled.
        HWND top = TopLevelOf(w)->handle;
        SendMessage(target, WM_SETCURSOR, (WPARAM)(uintptr_t)target, MAKELPARAM((WORD)HTERROR, mouseMessage));
        if (kind == 0 && IsWindow(top))
            if (HWND popup = EnabledPopupOf(top)) ActivateWindow(popup, WA_CLICKACTIVE);
        return;
    }
    if (kind == 0 && MouseActivate(target, hit, mouseMessage)) return;
    if (!IsWindow(target)) return;
    SendMessage(target, WM_SETCURSOR, (WPARAM)(uintptr_t)target, MAKELPARAM((WORD)(SHORT)hit, mouseMessage));
    if (!(w = WindowFromHandle(target))) return;
    bool client = hit == HTCLIENT;
    if (kind == 0) {
        bool classDbl = !client || (w->cls->style & CS_DBLCLKS);
        if (IsDoubleClick(target, mouseMessage, e) && classDbl) mouseMessage = ButtonMessage(e.button, 2);
    }
    if (client) {
        out->push_back(MouseMessage(target, mouseMessage, keys, screen, e, true));
    } else if (hit != HTNOWHERE && hit != HTERROR && hit != HTTRANSPARENT) {
        MSG m = MouseMessage(target, mouseMessage - WM_MOUSEMOVE + WM_NCMOUSEMOVE, (WPARAM)hit, screen, e, false);
        m.lParam = MAKELPARAM((WORD)(SHORT)screen.x, (WORD)(SHORT)screen.y);
        out->push_back(m);
    }
}

// ---- Keyboard events ---------------------------------------------------------------------------

void KeyEvent(const HostEvent& e, std::deque<MSG>* out)
{
    UserState& u = User();
    bool down = e.type == HostEventType::KeyDown;
    bool wasDown = (u.keys[e.vk & 0xff] & 0x80) != 0;
    SetModifiers(e.modifiers);
    SetKey(e.vk, down);
    // The last key pressed decides whether a released Alt was alone, whoever takes the key
    // (an accelerator, a procedure that answers it itself).
    if (down && !wasDown) u.lastSysKeyDown = e.vk;
    HWND target = u.focus && IsWindow(u.focus) ? u.focus : u.active;
    if (!target || !IsWindow(target) || !WindowAcceptsInput(WindowFromHandle(target))) return;
    bool alt = (e.modifiers & HostAlt) != 0;
    // Alt with Ctrl (AltGr among them) makes ordinary keys that type characters, never
    // system keys. Without a focus, the active window gets its keys as system keys.
    bool ctrl = (e.modifiers & HostControl) != 0;
    bool system = ((alt || e.vk == VK_MENU) && !ctrl) || e.vk == VK_F10 || !u.focus;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    DWORD lParam = (down ? std::max(1u, e.repeat) : 1) & 0xffff;
    if (alt) lParam |= 1u << 29;
    if (wasDown || !down) lParam |= 1u << 30;
    if (!down) lParam |= 1u << 31;
    MSG m{target, message, e.vk, (LPARAM)(LONG)lParam, e.time, u.pointer};
    if (down) m.lParam |= KeyCharBits(e.ch);
    out->push_back(m);
}

void StateEvent(HWND hwnd, HostShowState state)
{
    static const int commands[] = {SW_HIDE, SW_RESTORE, SW_MINIMIZE, SW_SHOWMAXIMIZED};
    ShowWindow(hwnd, commands[(int)state]);
}

// A click on a minimised window's icon activates the window and opens its system menu
// beside the icon, as a click on the caption's box does; the window takes the icon's place
// on the screen first, for the menu to open there.
void IconMenuEvent(HWND hwnd, const HostEvent& e, std::deque<MSG>* out)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w || !w->minimized) return;
    if (!IsWindowEnabled(hwnd)) {
        if (HWND popup = EnabledPopupOf(hwnd)) ActivateWindow(popup, WA_CLICKACTIVE);
        return;
    }
    RECT icon{e.rect.left, e.rect.top, e.rect.right, e.rect.bottom};
    if (!IsRectEmpty(&icon)) SetWindowRectangle(w, icon, false, false);
    if (IsWindow(hwnd) && hwnd != User().active) ActivateWindow(hwnd, WA_CLICKACTIVE);
    if (IsWindow(hwnd)) out->push_back({hwnd, WM_SYSCOMMAND, SC_KEYMENU, ' ', e.time, User().pointer});
}

// A face has arrived that text lacked: every window, its frame, its controls and a
// minimised one's icon title, is drawn again with it.
BOOL CALLBACK InvalidateChild(HWND child, LPARAM)
{
    InvalidateRect(child, nullptr, TRUE);
    return TRUE;
}

void FontsChanged()
{
    GdiFontsChanged();
    for (HWND top : TopLevelWindows()) {
        Window* w = WindowFromHandle(top);
        if (!w) continue;
        w->frameDirty = true;
        InvalidateRect(top, nullptr, TRUE);
        EnumChildWindows(top, InvalidateChild, 0);
        UpdateIconTitle(w);
    }
}

}  // namespace

HWND WindowOfSurface(HostSurface s)
{
    for (HWND top : User().topLevels)
        if (Window* w = WindowFromHandle(top); w && w->surface == s) return top;
    return nullptr;
}

char MnemonicOfKey(UINT vk)
{
    if (vk >= 'A' && vk <= 'Z') return (char)(vk - 'A' + 'a');
    if (vk >= '0' && vk <= '9') return (char)vk;
    return 0;
}

void ProcessInputEvent(const HostEvent& e, std::deque<MSG>* out)
{
    HWND hwnd = WindowOfSurface(e.surface);
    switch (e.type) {
    case HostEventType::MouseMove:
    case HostEventType::ButtonDown:
    case HostEventType::ButtonUp: MouseEvent(e, out); break;
    case HostEventType::KeyDown:
    case HostEventType::KeyUp: KeyEvent(e, out); break;
    case HostEventType::Close:
        if (hwnd && IsWindowEnabled(hwnd)) out->push_back({hwnd, WM_SYSCOMMAND, SC_CLOSE, 0, e.time, User().pointer});
        break;
    case HostEventType::Configured:
        if (Window* w = WindowFromHandle(hwnd))
            HostConfigured(w, {e.rect.left, e.rect.top, e.rect.right, e.rect.bottom});
        break;
    case HostEventType::StateChanged:
        if (hwnd) StateEvent(hwnd, e.state);
        break;
    case HostEventType::SystemMenu:
        if (hwnd) IconMenuEvent(hwnd, e, out);
        break;
    case HostEventType::Activated:
        if (hwnd) {
            HWND popup = IsWindowEnabled(hwnd) ? hwnd : EnabledPopupOf(hwnd);
            if (popup) ActivateWindow(popup, WA_ACTIVE);
        }
        break;
    case HostEventType::Deactivated:
        if (hwnd && hwnd == User().active) ActivateWindow(nullptr, WA_INACTIVE);
        break;
    case HostEventType::ClipboardChanged: ClipboardHostChanged(); break;
    case HostEventType::DragOver: DragOverEvent(e); break;
    case HostEventType::Drop: DropEvent(e, out); break;
    case HostEventType::Quit: PostQuitMessage(0); break;
    case HostEventType::EndSession: User().endSessionAsked = true; break;
    case HostEventType::FontsChanged: FontsChanged(); break;
    case HostEventType::None: break;
    }
}

// ---- Capture ----------------------------------------------------------------------------------

HWND SetCapture(HWND hwnd)
{
    UserState& u = User();
    HWND old = u.capture;
    Window* w = WindowFromHandle(hwnd);
    if (!w) return old;
    u.capture = hwnd;
    if (Window* top = TopLevelOf(w); top && top->surface) Host().GrabPointer(top->surface);
    return old;
}

void ReleaseCapture()
{
    UserState& u = User();
    if (!u.capture) return;
    u.capture = nullptr;
    if (HasHost()) Host().UngrabPointer();
}

HWND GetCapture() { return User().capture; }

// ---- Focus and activation -----------------------------------------------------------------------

HWND SetFocus(HWND hwnd)
{
    UserState& u = User();
    HWND old = u.focus;
    if (hwnd == old) return old;
    Window* w = WindowFromHandle(hwnd);
    if (hwnd && (!w || !WindowAcceptsInput(w))) return nullptr;
    if (w) {
        Window* top = TopLevelOf(w);
        if (top && top->handle != u.active) ActivateWindow(top->handle, WA_ACTIVE);
        if (u.focus == hwnd) return old;
        old = u.focus;
    }
    u.focus = hwnd;
    if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, (WPARAM)(uintptr_t)hwnd, 0);
    if (hwnd && IsWindow(hwnd) && u.focus == hwnd) SendMessage(hwnd, WM_SETFOCUS, (WPARAM)(uintptr_t)old, 0);
    return old;
}

HWND GetFocus() { return User().focus; }

void ActivateWindow(HWND hwnd, int how)
{
    UserState& u = User();
    HWND old = u.active;
    if (old == hwnd) return;
    u.active = hwnd;
    UpdateIconTitle(WindowFromHandle(old));
    UpdateIconTitle(WindowFromHandle(hwnd));
    if (old && IsWindow(old)) {
        CancelMenuTrackingOf(old);
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(0, IsIconic(old)));
    }
    if (u.active != hwnd) return;  // a procedure activated another window meanwhile
    if (!hwnd || !IsWindow(hwnd)) {
        u.active = nullptr;
        if (old) SendMessage(old, WM_ACTIVATEAPP, FALSE, 0);
        SetFocus(nullptr);
        return;
    }
    if (!old) SendMessage(hwnd, WM_ACTIVATEAPP, TRUE, 0);
    BringWindowToTop(hwnd);
    SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessage(hwnd, WM_ACTIVATE, how, MAKELPARAM(0, IsIconic(hwnd)));
    // The focus leaves a window that is no longer in the active one.
    if (u.focus && u.active == hwnd && u.focus != hwnd && !IsChild(hwnd, u.focus)) SetFocus(nullptr);
}

HWND SetActiveWindow(HWND hwnd)
{
    HWND old = User().active;
    Window* w = WindowFromHandle(hwnd);
    if (!w || !IsTopLevel(w)) return nullptr;
    ActivateWindow(hwnd, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() { return User().active; }

// ---- The pointer ------------------------------------------------------------------------------

void GetCursorPos(POINT* p)
{
    if (!p) return;
    int x = 0, y = 0;
    if (HasHost()) Host().GetPointer(&x, &y);
    *p = {x, y};
}

void SetCursorPos(int x, int y)
{
    UserState& u = User();
    RECT area =
        u.cursorClipped ? u.cursorClip : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    x = std::clamp(x, (int)area.left, std::max((int)area.left, (int)area.right - 1));
    y = std::clamp(y, (int)area.top, std::max((int)area.top, (int)area.bottom - 1));
    Host().WarpPointer(x, y);
}

// The pointer stays inside the rectangle (on the screen, at least one pixel) until
// ClipCursor(NULL); where it is now outside, it moves to the nearest point inside.
void ClipCursor(const RECT* rect)
{
    UserState& u = User();
    u.cursorClipped = false;
    if (!rect) return;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    RECT r;
    r.left = std::clamp((int)rect->left, 0, std::max(0, sw - 1));
    r.top = std::clamp((int)rect->top, 0, std::max(0, sh - 1));
    r.right = std::clamp((int)rect->right, (int)r.left + 1, std::max((int)r.left + 1, sw));
    r.bottom = std::clamp((int)rect->bottom, (int)r.top + 1, std::max((int)r.top + 1, sh));
    u.cursorClip = r;
    u.cursorClipped = true;
    POINT now;
    GetCursorPos(&now);
    if (!PtInRect(&r, now)) SetCursorPos(now.x, now.y);
}

BOOL SwapMouseButton(BOOL swap)
{
    BOOL old = User().swapButtons;
    User().swapButtons = swap != FALSE;
    return old;
}

UINT GetDoubleClickTime() { return User().doubleClickTime; }
void SetDoubleClickTime(UINT ms) { User().doubleClickTime = ms ? ms : 500; }
