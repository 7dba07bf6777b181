// Moving a window by its caption and sizing it by its frame with the mouse, as the frames
// USER draws itself allow (a window manager's frames do this on their own): a modal loop
// holding the capture; the window takes its new place when the button is released, within
// the tracking limits its WM_GETMINMAXINFO answer sets. Escape cancels.
#include "win/user/core_state.h"

#include <algorithm>

namespace {

struct Edges {
    bool left, top, right, bottom;
};

Edges EdgesOf(int hit)
{
    switch (hit) {
    case HTCAPTION: return {true, true, true, true};
    case HTLEFT: return {true, false, false, false};
    case HTRIGHT: return {false, false, true, false};
    case HTTOP: return {false, true, false, false};
    case HTBOTTOM: return {false, false, false, true};
    case HTTOPLEFT: return {true, true, false, false};
    case HTTOPRIGHT: return {false, true, true, false};
    case HTBOTTOMLEFT: return {true, false, false, true};
    case HTBOTTOMRIGHT: return {false, false, true, true};
    }
    return {false, false, false, false};
}

// The rect after dragging edges by (dx, dy), each size kept within [least, most].
RECT Dragged(RECT r, Edges e, int dx, int dy, POINT least, POINT most, bool moving)
{
    if (moving) {
        OffsetRect(&r, dx, dy);
        return r;
    }
    if (e.left) r.left = std::clamp(r.left + dx, r.right - most.x, r.right - least.x);
    if (e.right) r.right = std::clamp(r.right + dx, r.left + least.x, r.left + most.x);
    if (e.top) r.top = std::clamp(r.top + dy, r.bottom - most.y, r.bottom - least.y);
    if (e.bottom) r.bottom = std::clamp(r.bottom + dy, r.top + least.y, r.top + most.y);
    return r;
}

// The tracking limits, with a largest size never below the smallest.
MINMAXINFO Limits(Window* w)
{
    MINMAXINFO info = QueryMinMax(w);
    info.ptMaxTrackSize.x = std::max(info.ptMaxTrackSize.x, info.ptMinTrackSize.x);
    info.ptMaxTrackSize.y = std::max(info.ptMaxTrackSize.y, info.ptMinTrackSize.y);
    return info;
}

}  // namespace

void TrackMoveSize(Window* w, int hit, POINT from)
{
    HWND hwnd = w->handle;
    bool moving = hit == HTCAPTION;
    if (w->minimized || w->maximized || (!moving && !(w->style & WS_THICKFRAME))) return;
    if (!moving && !EdgesOf(hit).left && !EdgesOf(hit).right && !EdgesOf(hit).top && !EdgesOf(hit).bottom) return;
    RECT start;
    GetWindowRect(hwnd, &start);
    MINMAXINFO limits = Limits(w);
    if (!IsWindow(hwnd)) return;
    RECT target = start;
    SetCapture(hwnd);
    bool done = false, cancelled = false;
    while (!done && IsWindow(hwnd) && GetCapture() == hwnd) {
        MSG m;
        if (!GetMessage(&m, nullptr, 0, 0)) {
            PostQuitMessage((int)m.wParam);
            break;
        }
        if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
            target = Dragged(start, EdgesOf(hit), m.pt.x - from.x, m.pt.y - from.y, limits.ptMinTrackSize,
                limits.ptMaxTrackSize, moving);
            done = m.message == WM_LBUTTONUP;
        } else if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
            done = cancelled = true;
        } else if (m.message < WM_KEYFIRST || m.message > WM_KEYLAST) {
            DispatchMessage(&m);
        }
    }
    if (GetCapture() == hwnd) ReleaseCapture();
    if (!cancelled && IsWindow(hwnd) && !EqualRect(&target, &start))
        MoveWindow(hwnd, target.left, target.top, target.right - target.left, target.bottom - target.top, TRUE);
}

// A press on the minimise or maximise box: the box shows pressed while the pointer stays on
// it, and its command comes when the button is released there; elsewhere it is dropped.
bool TrackBoxPress(Window* w, int hit)
{
    HWND hwnd = w->handle;
    SetCapture(hwnd);
    bool over = true, done = false;
    PaintBoxPressed(w, hit, true);
    while (!done && IsWindow(hwnd) && GetCapture() == hwnd) {
        MSG m;
        if (!GetMessage(&m, nullptr, 0, 0)) {
            PostQuitMessage((int)m.wParam);
            break;
        }
        if (m.message != WM_MOUSEMOVE && m.message != WM_LBUTTONUP) {
            if (m.message < WM_KEYFIRST || m.message > WM_KEYLAST) DispatchMessage(&m);
            continue;
        }
        Window* now = WindowFromHandle(hwnd);
        bool on = now && NonClientHitTest(now, m.pt) == hit;
        if (on != over && now) PaintBoxPressed(now, hit, on);
        over = on;
        done = m.message == WM_LBUTTONUP;
    }
    if (GetCapture() == hwnd) ReleaseCapture();
    if (Window* now = WindowFromHandle(hwnd)) {
        if (over) PaintBoxPressed(now, hit, false);
        return over && done;
    }
    return false;
}
