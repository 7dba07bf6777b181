// The USER core's state record, its reset for tests, and what a destroyed window leaves.
#include "win/user/core_state.h"

#include <algorithm>

namespace {
UserState* state = nullptr;
}

UserState& User()
{
    if (!state) {
        state = new UserState;
        state->hostClipboardNewer = true;  // whatever the host holds was put there before us
    }
    return *state;
}

void ForgetWindow(HWND hwnd)
{
    UserState& u = User();
    if (u.capture == hwnd) ReleaseCapture();
    if (u.focus == hwnd) u.focus = nullptr;
    if (u.active == hwnd) u.active = nullptr;
    if (u.lastClickWindow == hwnd) u.lastClickWindow = nullptr;
    if (u.clipboardOwner == hwnd) u.clipboardOwner = nullptr;
    if (u.clipboardOpenBy == hwnd) u.clipboardOpenBy = nullptr;
    auto& q = u.posted;
    q.erase(std::remove_if(q.begin(), q.end(), [&](const MSG& m) { return m.hwnd == hwnd; }), q.end());
    auto& t = u.timers;
    t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.window == hwnd; }), t.end());
}

void UserReset()
{
    UserState& u = User();
    for (HWND top : std::vector<HWND>(u.topLevels)) DestroyWindow(top);
    ResetClipboard();
    ResetCursors();
    ResetSysColors();
    delete state;
    state = nullptr;
}

BOOL ExitWindows(DWORD, UINT)
{
    std::vector<HWND> tops = TopLevelWindows();
    for (HWND top : tops)
        if (IsWindow(top) && !SendMessage(top, WM_QUERYENDSESSION, 0, 0)) {
            for (HWND t : tops) SendMessage(t, WM_ENDSESSION, FALSE, 0);
            return FALSE;
        }
    for (HWND top : tops) SendMessage(top, WM_ENDSESSION, TRUE, 0);
    PostQuitMessage(0);
    return TRUE;
}
