// System metrics (from the host's frames and screen), the system colours with the Windows
// 3.1 default scheme, the beep and the clock.
#include "win/user/core_state.h"

namespace {

// The Windows 3.1 "Windows Default" colour scheme, by COLOR_* index.
const COLORREF kDefaultColors[COLOR_ENDCOLORS + 1] = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(192, 192, 192),  // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_INACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(255, 255, 255),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
};

HBRUSH brushes[COLOR_ENDCOLORS + 1] = {};

void LoadColors()
{
    UserState& u = User();
    if (u.colorsLoaded) return;
    for (int i = 0; i <= COLOR_ENDCOLORS; ++i) u.sysColors[i] = kDefaultColors[i];
    u.colorsLoaded = true;
}

HostFrameMetrics Frames()
{
    HostFrameMetrics m;
    if (HasHost()) Host().GetFrameMetrics(&m);
    return m;
}

}  // namespace

int GetSystemMetrics(int index)
{
    HostFrameMetrics f = Frames();
    int sw = 640, sh = 480;
    if (HasHost()) Host().GetScreenSize(&sw, &sh);
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return sw;
    case SM_CYSCREEN: return sh;
    case SM_CYFULLSCREEN: return sh - f.caption;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL: return 17;
    case SM_CYCAPTION: return f.caption;
    case SM_CXBORDER:
    case SM_CYBORDER: return f.border;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME: return f.frame;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return f.menu;
    case SM_MOUSEPRESENT: return 1;
    case SM_CXSIZE:
    case SM_CYSIZE: return f.caption - 1;
    case SM_CXMIN:
    case SM_CXMINTRACK: return 3 * (f.caption - 1) + 2 * f.frame + 40;
    case SM_CYMIN:
    case SM_CYMINTRACK: return f.caption + 2 * f.frame;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return 64;
    case SM_SWAPBUTTON: return User().swapButtons;
    }
    return 0;
}

DWORD GetSysColor(int index)
{
    LoadColors();
    if (index < 0 || index > COLOR_ENDCOLORS) return 0;
    return User().sysColors[index];
}

HBRUSH SysColorBrush(int index)
{
    if (index < 0 || index > COLOR_ENDCOLORS) return nullptr;
    KernelSystemWork system;
    if (!brushes[index]) brushes[index] = CreateSolidBrush(GetSysColor(index));
    return brushes[index];
}

void SetSysColors(int count, const int* indexes, const COLORREF* colors)
{
    LoadColors();
    if (!indexes || !colors || count <= 0) return;
    for (int i = 0; i < count; ++i) {
        int k = indexes[i];
        if (k < 0 || k > COLOR_ENDCOLORS) continue;
        User().sysColors[k] = colors[i];
        if (brushes[k]) DeleteObject((HGDIOBJ)brushes[k]);
        brushes[k] = nullptr;
    }
    for (HWND top : TopLevelWindows()) {
        SendMessage(top, WM_SYSCOLORCHANGE, 0, 0);
        if (Window* w = WindowFromHandle(top)) w->frameDirty = true;
    }
}

void ResetSysColors()
{
    for (HBRUSH& b : brushes) {
        if (b) DeleteObject((HGDIOBJ)b);
        b = nullptr;
    }
    User().colorsLoaded = false;
}

// The host's bell; beeps are also counted, for the tests to read.
void MessageBeep(UINT)
{
    ++User().beeps;
    if (HasHost() && Host().Beep) Host().Beep();
}
unsigned UserBeepCount() { return User().beeps; }

DWORD GetTickCount() { return HasHost() ? Host().TickCount() : 0; }
DWORD GetCurrentTime() { return GetTickCount(); }
