// The message queue: posted messages first, then the host's input turned into messages one
// event at a time (so that each is routed with the capture and focus of its moment), then
// WM_QUIT, then WM_PAINT for windows with an update region, then timers.
#include "win/user/core_state.h"

#include <algorithm>

namespace {

constexpr size_t kQueueLimit = 65536;

bool InRange(UINT message, UINT first, UINT last)
{
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool Matches(const MSG& m, HWND window, UINT first, UINT last)
{
    if (!InRange(m.message, first, last)) return false;
    return !window || m.hwnd == window || IsChild(window, m.hwnd);
}

// Takes the first matching posted message, from index `from` on.
bool TakePosted(MSG* out, HWND window, UINT first, UINT last, bool remove, size_t from)
{
    auto& q = User().posted;
    for (size_t i = from; i < q.size(); ++i) {
        if (!Matches(q[i], window, first, last)) continue;
        *out = q[i];
        if (remove) q.erase(q.begin() + (long)i);
        return true;
    }
    return false;
}

// Mouse moves with the same buttons and keys held fold into the latest one.
void QueueInput(const HostEvent& e)
{
    auto& in = User().input;
    if (e.type == HostEventType::MouseMove && !in.empty()) {
        HostEvent& last = in.back();
        if (last.type == HostEventType::MouseMove && last.buttons == e.buttons && last.modifiers == e.modifiers) {
            last = e;
            return;
        }
    }
    in.push_back(e);
}

void Stamp(const MSG& m)
{
    User().messageTime = m.time;
    User().messagePos = m.pt;
}

MSG Synthesized(HWND hwnd, UINT message)
{
    MSG m{hwnd, message, 0, 0, GetTickCount(), {}};
    GetCursorPos(&m.pt);
    return m;
}

}  // namespace

void DrainHostEvents()
{
    if (!HasHost()) return;
    HostEvent e;
    while (Host().NextEvent(&e, 0)) QueueInput(e);
}

BOOL PeekMessage(MSG* out, HWND window, UINT first, UINT last, UINT flags)
{
    UserState& u = User();
    bool remove = (flags & PM_REMOVE) != 0;
    MSG m{};
    DrainHostEvents();
    bool found = TakePosted(&m, window, first, last, remove, 0);
    while (!found && !u.input.empty()) {
        size_t from = u.posted.size();
        HostEvent e = u.input.front();
        u.input.pop_front();
        ProcessInputEvent(e, &u.posted);
        found = TakePosted(&m, window, first, last, remove, from);
    }
    if (!found && u.quitPosted && !window && InRange(WM_QUIT, first, last)) {
        m = Synthesized(nullptr, WM_QUIT);
        m.wParam = (WPARAM)u.quitCode;
        if (remove) u.quitPosted = false;
        found = true;
    }
    if (!found && InRange(WM_PAINT, first, last)) {
        if (HWND paint = NextWindowToPaint(window)) {
            m = Synthesized(paint, WM_PAINT);
            found = true;
        }
    }
    if (!found && InRange(WM_TIMER, first, last)) found = NextDueTimer(window, &m);
    if (!found) return FALSE;
    Stamp(m);
    if (out) *out = m;
    return TRUE;
}

// Waits for the host's next event (or the next timer); false when nothing will ever come.
static bool WaitForInput()
{
    PresentAll();
    HostEvent e;
    int timeout = MillisecondsToNextTimer();
    if (Host().NextEvent(&e, timeout)) {
        QueueInput(e);
        return true;
    }
    return timeout >= 0;
}

// The end of the session that the host was asked for: every window is asked, as when
// Windows ends, outside of any message's handling.
static bool EndSessionIfAsked()
{
    UserState& u = User();
    if (!u.endSessionAsked) return false;
    u.endSessionAsked = false;
    ExitWindows(0, 0);
    return true;
}

BOOL GetMessage(MSG* out, HWND window, UINT first, UINT last)
{
    MSG m{};
    EndSessionIfAsked();
    while (!PeekMessage(&m, window, first, last, PM_REMOVE)) {
        if (EndSessionIfAsked()) continue;
        if (!WaitForInput()) PostQuitMessage(0);  // a host that has nothing left ends the loop
    }
    if (out) *out = m;
    return m.message != WM_QUIT;
}

BOOL WaitMessage()
{
    if (PeekMessage(nullptr, nullptr, 0, 0, PM_NOREMOVE)) return TRUE;
    if (!WaitForInput()) PostQuitMessage(0);
    return TRUE;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window && !WindowFromHandle(window)) return FALSE;
    UserState& u = User();
    if (u.posted.size() >= kQueueLimit) return FALSE;
    MSG m = Synthesized(window, message);
    m.wParam = wParam;
    m.lParam = lParam;
    u.posted.push_back(m);
    return TRUE;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = WindowFromHandle(window);
    if (!w || !w->proc) return 0;
    WNDPROC proc = w->proc;
    UserState& u = User();
    ++u.sendDepth;
    LRESULT result = proc(window, message, wParam, lParam);
    --u.sendDepth;
    return result;
}

BOOL InSendMessage() { return FALSE; }  // one task: no message comes from another

void PostQuitMessage(int exitCode)
{
    User().quitPosted = true;
    User().quitCode = exitCode;
}

// The character a key types travels in the scan-code byte of lParam (bits 16 to 23).
BOOL TranslateMessage(const MSG* m)
{
    if (!m || (m->message != WM_KEYDOWN && m->message != WM_SYSKEYDOWN)) return FALSE;
    char32_t ch = KeyCharOf(m->lParam);
    if (!ch) return FALSE;
    // One WM_CHAR for each byte of the character's UTF-8, lead byte first.
    std::string bytes = TextOfChar(ch);
    MSG c = *m;
    c.message = m->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    for (size_t i = bytes.size(); i-- > 0;) {
        c.wParam = (BYTE)bytes[i];
        User().posted.push_front(c);
    }
    return TRUE;
}

static void FinishPaintDispatch(HWND hwnd)
{
    // A procedure that answered WM_PAINT without painting would be asked again at once for
    // ever: take its update region away.
    Window* w = WindowFromHandle(hwnd);
    if (w && !IsRectEmpty(&w->update)) ValidateRect(hwnd, nullptr);
}

LRESULT DispatchMessage(const MSG* m)
{
    if (!m) return 0;
    if (m->message == WM_TIMER && m->lParam) {
        auto proc = (TIMERPROC)m->lParam;
        proc(m->hwnd, WM_TIMER, (UINT)m->wParam, m->time);
        return 0;
    }
    Window* w = WindowFromHandle(m->hwnd);
    if (!w) return 0;
    if (m->message == WM_PAINT) w->painting = false;
    LRESULT result = SendMessage(m->hwnd, m->message, m->wParam, m->lParam);
    if (m->message == WM_PAINT) {
        Window* after = WindowFromHandle(m->hwnd);
        if (after && !after->painting) FinishPaintDispatch(m->hwnd);
        if (after) after->painting = false;
    }
    PresentAll();
    return result;
}

DWORD GetMessagePos() { return MAKELONG(User().messagePos.x, User().messagePos.y); }
LONG GetMessageTime() { return (LONG)User().messageTime; }

DWORD GetQueueStatus(UINT)
{
    DrainHostEvents();
    return User().posted.size() + User().input.size() ? 1 : 0;
}

BOOL GetInputState()
{
    DrainHostEvents();
    return !User().input.empty();
}

// ---- Modal loops ----------------------------------------------------------------------------

bool RunModalLoop(const bool* done, ModalFilter filter, void* data)
{
    while (!*done) {
        MSG m;
        if (!GetMessage(&m, nullptr, 0, 0)) {
            PostQuitMessage((int)m.wParam);
            return false;
        }
        if (filter && filter(&m, data)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return true;
}
