// DefWindowProc: what every window does with the messages its procedure leaves alone.
#include "win/user/core_state.h"
#include "win/kernel/kernel.h"

#include <cstring>

namespace {

// AnsiUpper works on a string, so the character goes in as one of length 1. The BYTE cast keeps
// characters from 0x80 up within 128 to 255 where char is signed, instead of a huge UINT.
UINT UpperKey(char c)
{
    char text[2] = {c, 0};
    AnsiUpper(text);
    return (BYTE)text[0];
}

LRESULT SetText(Window* w, LPCSTR text)
{
    w->text = text ? text : "";
    if (IsTopLevel(w)) {
        if (w->surface) Host().SetTitle(w->surface, TextToUtf8(w->text));
        w->frameDirty = true;
        UpdateIconTitle(w);
    }
    return TRUE;
}

LRESULT GetText(Window* w, int size, LPSTR buffer)
{
    if (!buffer || size <= 0) return 0;
    // size counts the closing zero: with the text "Untitled" and size 5, n is 4, the buffer gets
    // "Unti" and 4 is returned.
    int n = std::min((int)w->text.size(), size - 1);
    std::memcpy(buffer, w->text.data(), n);
    buffer[n] = 0;
    return n;
}

HBRUSH ClassBrush(Window* w)
{
    HBRUSH b = w->cls->background;
    uintptr_t v = (uintptr_t)b;
    // A class may give a colour index plus 1 in place of a brush: COLOR_WINDOW + 1 is 6 and yields
    // the brush of colour 5. Zero stays null, meaning no brush.
    if (v > 0 && v <= COLOR_ENDCOLORS + 1) return SysColorBrush((int)v - 1);
    return b;
}

LRESULT EraseBackground(Window* w, HDC hdc)
{
    HBRUSH brush = ClassBrush(w);
    // The result 0 tells the sender that the background was not erased.
    if (!brush || !hdc) return 0;
    RECT box;
    if (GetClipBox(hdc, &box) == ERROR) GetClientRect(w->handle, &box);
    FillRect(hdc, &box, brush);
    return 1;
}

// The cursor for a hit code: the class cursor in the client area, the arrow elsewhere.
LRESULT SetCursorFor(Window* w, HWND under, int hit, UINT mouse)
{
    HWND hwnd = w->handle;
    if (!IsTopLevel(w)) {
        // The parent is asked first, and its own default handling asks its parent in turn, so the
        // outermost window can choose the cursor; a TRUE answer settles it.
        if (SendMessage(w->parent, WM_SETCURSOR, (WPARAM)(uintptr_t)under, MAKELPARAM((WORD)hit, mouse))) return TRUE;
        // The parent's procedure may have destroyed this window, after which w must not be used.
        if (!IsWindow(hwnd)) return TRUE;
    }
    // A parent asked on behalf of a child leaves the choice to that child.
    if (under != hwnd) return FALSE;
    if (hit == HTERROR) {
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN) MessageBeep(0);
        SetCursor(SystemCursor(IDC_ARROW));
        return TRUE;
    }
    if (hit == HTCLIENT) {
        if (!w->cls->cursor) return FALSE;
        SetCursor(w->cls->cursor);
        return TRUE;
    }
    static const struct {
        int hit;
        LPCSTR cursor;
    } sizing[] = {{HTLEFT, IDC_SIZEWE}, {HTRIGHT, IDC_SIZEWE}, {HTTOP, IDC_SIZENS}, {HTBOTTOM, IDC_SIZENS},
        {HTTOPLEFT, IDC_SIZENWSE}, {HTBOTTOMRIGHT, IDC_SIZENWSE}, {HTTOPRIGHT, IDC_SIZENESW},
        {HTBOTTOMLEFT, IDC_SIZENESW}};
    // The comma drops SetCursor's result, the former cursor, which may be null, and answers TRUE.
    for (const auto& s : sizing)
        if (s.hit == hit) return SetCursor(SystemCursor(s.cursor)), TRUE;
    SetCursor(SystemCursor(IDC_ARROW));
    return TRUE;
}

LRESULT SysCommand(Window* w, UINT command, LPARAM lParam)
{
    HWND hwnd = w->handle;
    // The low four bits are not part of the command: 0xF032 is still SC_MAXIMIZE (0xF030).
    switch (command & 0xFFF0) {
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
    case SC_KEYMENU:
        // lParam is the mnemonic character: a space opens the system menu, 0 (Alt or F10 alone)
        // enters the bar as VK_MENU, and 'f' is passed on as 'F'.
        if (lParam == ' ')
            ShowSystemMenu(w, false);
        else
            MenuBarKey(hwnd, lParam ? UpperKey((char)lParam) : VK_MENU);
        break;
    case SC_MOUSEMENU: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        MenuBarMouse(hwnd, p);
        break;
    }
    }
    return 0;
}

LRESULT NcButtonDown(Window* w, int hit, LPARAM lParam)
{
    HWND hwnd = w->handle;
    Window* top = TopLevelOf(w);
    if (top && top->handle != User().active && IsTopLevel(w)) ActivateWindow(top->handle, WA_CLICKACTIVE);
    // Activation runs window procedures, which may destroy this window.
    if (!IsWindow(hwnd)) return 0;
    switch (hit) {
    case HTMINBUTTON:
        if (TrackBoxPress(w, hit)) SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
        break;
    case HTMAXBUTTON:
        // The window may be gone when the tracking ends, so w is looked up again before maximized
        // is read.
        if (TrackBoxPress(w, hit) && (w = WindowFromHandle(hwnd)))
            SendMessage(hwnd, WM_SYSCOMMAND, w->maximized ? SC_RESTORE : SC_MAXIMIZE, lParam);
        break;
    case HTMENU: SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam); break;
    case HTSYSMENU: ShowSystemMenu(w, true); break;
    default:
        if (IsTopLevel(w)) TrackMoveSize(w, hit, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    }
    return 0;
}

// A double click on the system box closes and one on the caption maximises or restores;
// elsewhere (the boxes, the frame, the menu bar) its second press is a press like the first.
LRESULT NcDoubleClick(Window* w, int hit, LPARAM lParam)
{
    HWND hwnd = w->handle;
    if (hit == HTSYSMENU)
        SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    else if (hit == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
        SendMessage(hwnd, WM_SYSCOMMAND, w->maximized ? SC_RESTORE : SC_MAXIMIZE, 0);
    else if (hit != HTCAPTION)
        return NcButtonDown(w, hit, lParam);
    return 0;
}

// Alt alone (released with no other key pressed since, as the input layer records, and
// without Ctrl) and F10 enter the menu bar; Alt+F4 closes; Alt+character is a mnemonic of the bar.
LRESULT SysKey(Window* w, UINT message, WPARAM vk, LPARAM lParam)
{
    HWND hwnd = w->handle;
    Window* top = TopLevelOf(w);
    if (!top) return 0;
    UINT& lastDown = User().lastSysKeyDown;
    if (message == WM_SYSKEYDOWN) {
        // Bit 29 of lParam is set while Alt is held; F4 without it does nothing here.
        if (vk == VK_F4 && ((DWORD)lParam >> 29 & 1))
            SendMessage(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        else if (vk == VK_F10)
            SendMessage(top->handle, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    }
    // Alt let go while Ctrl is held is AltGr (right Alt with left Ctrl), or Ctrl+Alt: no menu.
    if (message == WM_SYSKEYUP && vk == VK_MENU && lastDown == VK_MENU && GetKeyState(VK_CONTROL) >= 0) {
        // Cleared before the command is sent, so that another release of Alt does not enter the
        // bar without a new press.
        lastDown = 0;
        SendMessage(top->handle, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    }
    if (message == WM_SYSCHAR && ((DWORD)lParam >> 29 & 1)) {
        SendMessage(top->handle, WM_SYSCOMMAND, SC_KEYMENU, (LPARAM)(BYTE)vk);
    }
    (void)hwnd;
    return 0;
}

// A scroll bar gets its brush without a background colour being set. The brushes are kept by USER,
// so the receiver must not delete them.
LRESULT ControlColor(HDC hdc, int type)
{
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    if (type == 5 /* scroll bar */) return (LRESULT)SysColorBrush(COLOR_SCROLLBAR);
    SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
    return (LRESULT)SysColorBrush(COLOR_WINDOW);
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = (const CREATESTRUCT*)lParam;
        // The name may be a resource number instead of a pointer to text, and is then not copied.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_SETTEXT: return SetText(w, (LPCSTR)lParam);
    case WM_GETTEXT: return GetText(w, (int)wParam, (LPSTR)lParam);
    case WM_GETTEXTLENGTH: return (LRESULT)w->text.size();
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The empty pair validates the update region; without it WM_PAINT would keep coming.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_NCPAINT: PaintNonClient(w); return 0;
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND: return EraseBackground(w, (HDC)wParam);
    case WM_NCHITTEST: return NonClientHitTest(w, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    // The hit code is signed: HTERROR is -2 but arrives as 65534 in the low word, and the SHORT
    // cast restores it for the comparison in SetCursorFor.
    case WM_SETCURSOR: return SetCursorFor(w, (HWND)wParam, (SHORT)LOWORD(lParam), HIWORD(lParam));
    case WM_MOUSEACTIVATE:
        if (!IsTopLevel(w)) {
            LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
            // A parent that gives an answer decides for its child; 0 means it gave none.
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_NCLBUTTONDOWN: return NcButtonDown(w, (int)wParam, lParam);
    case WM_NCLBUTTONDBLCLK: return NcDoubleClick(w, (int)wParam, lParam);
    case WM_SYSCOMMAND: return SysCommand(w, (UINT)wParam, lParam);
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR: return SysKey(w, message, wParam, lParam);
    case WM_ACTIVATE:
        // Focus already on a child stays there, and a minimised window takes none.
        if (LOWORD(wParam) != WA_INACTIVE && !w->minimized && !IsChild(hwnd, User().focus)) SetFocus(hwnd);
        return 0;
    case WM_NCACTIVATE: w->frameDirty = true; return TRUE;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    case WM_QUERYDROPOBJECT: return (w->exStyle & WS_EX_ACCEPTFILES) != 0;
    case WM_CANCELMODE:
        // A capture held by another window is left alone.
        if (User().capture == hwnd) ReleaseCapture();
        return 0;
    // This message carries the control's type in its high word; the separate messages below pass
    // 0, or 5 for a scroll bar, to reach the same two outcomes.
    case WM_CTLCOLOR: return ControlColor((HDC)wParam, HIWORD(lParam));
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: return ControlColor((HDC)wParam, 0);
    case WM_CTLCOLORSCROLLBAR: return ControlColor((HDC)wParam, 5);
    }
    return 0;
}
