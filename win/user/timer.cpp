// Timers: WM_TIMER is made when the queue has nothing else, for the first timer due.
#include "win/user/core_state.h"

#include <algorithm>

UINT SetTimer(HWND window, UINT id, UINT elapse, TIMERPROC procedure)
{
    UserState& u = User();
    if (window && !IsWindow(window)) return 0;
    if (!window) {
        // A timer without a window gets an id of its own.
        id = 1;
        while (std::any_of(u.timers.begin(), u.timers.end(), [&](const Timer& t) { return !t.window && t.id == id; }))
            ++id;
    }
    elapse = std::max(1u, elapse);
    for (Timer& t : u.timers)
        if (t.window == window && t.id == id) {
            t = {window, id, elapse, procedure, GetTickCount() + elapse};
            return window ? 1 : id;
        }
    u.timers.push_back({window, id, elapse, procedure, GetTickCount() + elapse});
    return window ? 1 : id;
}

BOOL KillTimer(HWND window, UINT id)
{
    auto& list = User().timers;
    auto it = std::find_if(list.begin(), list.end(), [&](const Timer& t) { return t.window == window && t.id == id; });
    if (it == list.end()) return FALSE;
    list.erase(it);
    return TRUE;
}

bool NextDueTimer(HWND filter, MSG* out)
{
    DWORD now = GetTickCount();
    for (Timer& t : User().timers) {
        if ((LONG)(now - t.due) < 0) continue;
        if (filter && t.window != filter && !IsChild(filter, t.window)) continue;
        t.due = now + t.elapse;
        *out = {t.window, WM_TIMER, t.id, (LPARAM)(uintptr_t)t.procedure, now, User().pointer};
        return true;
    }
    return false;
}

int MillisecondsToNextTimer()
{
    if (User().timers.empty()) return -1;
    DWORD now = GetTickCount();
    LONG best = 0x7fffffff;
    for (const Timer& t : User().timers) best = std::min(best, (LONG)(t.due - now));
    return (int)std::max<LONG>(0, best);
}
