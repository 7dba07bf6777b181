// Moving a window by its caption and sizing it by its frame with the mouse, as the frames
// USER draws itself allow (a window manager's frames do this on their own): a modal loop
// holding the capture, with a tracking frame showing where the window goes; the window takes
// its new place when the button is released, within the tracking limits its
// WM_GETMINMAXINFO answer sets. Escape cancels.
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

// ---- The tracking frame ---------------------------------------------------------------------
// A halftone outline, as thick as the window's frame, over everything on the screen: four
// thin pop-ups along the edges of the rect the window would take, since what is drawn on
// the screen itself goes nowhere.

struct TrackFrame {
    HWND edges[4] = {};
    int thickness = 1;
};

void ShowTrackFrame(TrackFrame& f, const RECT& r, HWND owner)
{
    int t = f.thickness, width = std::max(0, (int)(r.right - r.left)), height = std::max(0, (int)(r.bottom - r.top));
    int side = std::max(0, height - 2 * t);
    const RECT places[4] = {{r.left, r.top, width, std::min(t, height)}, {r.left, r.bottom - t, width, std::min(t, height)},
        {r.left, r.top + t, std::min(t, width), side}, {r.right - t, r.top + t, std::min(t, width), side}};
    for (int i = 0; i < 4; ++i) {
        const RECT& p = places[i];  // left, top, width, height
        if (f.edges[i] && IsWindow(f.edges[i])) {
            MoveWindow(f.edges[i], p.left, p.top, p.right, p.bottom, TRUE);
            InvalidateRect(f.edges[i], nullptr, FALSE);  // its halftone, to the screen's pixels again
            continue;
        }
        f.edges[i] = CreateWindow(kMoveSizeFrameClass, "", WS_POPUP, p.left, p.top, p.right, p.bottom, owner, nullptr, nullptr, nullptr);
        if (f.edges[i]) ShowWindow(f.edges[i], SW_SHOWNOACTIVATE);
    }
}

void HideTrackFrame(TrackFrame& f)
{
    for (HWND& edge : f.edges) {
        if (edge && IsWindow(edge)) DestroyWindow(edge);
        edge = nullptr;
    }
}

}  // namespace

const char kMoveSizeFrameClass[] = "MoveSizeFrame";

// An edge of the tracking frame: black and white pixels by turns, in both directions.
LRESULT CALLBACK MoveSizeFrameProc(HWND edge, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT) return DefWindowProc(edge, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(edge, &ps);
    RECT r;
    GetClientRect(edge, &r);
    POINT o{0, 0};
    ClientToScreen(edge, &o);  // the halftone keeps to the screen's pixels wherever the edge is
    HDC cell = CreateCompatibleDC(dc);
    HBITMAP pattern = CreateCompatibleBitmap(dc, 8, 8);
    HGDIOBJ was = SelectObject(cell, pattern);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) SetPixel(cell, x, y, ((x + o.x + y + o.y) & 1) ? RGB(255, 255, 255) : RGB(0, 0, 0));
    SelectObject(cell, was);
    DeleteDC(cell);
    HBRUSH halftone = CreatePatternBrush(pattern);
    DeleteObject(pattern);
    FillRect(dc, &r, halftone);
    DeleteObject(halftone);
    EndPaint(edge, &ps);
    return 0;
}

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
    TrackFrame frame;
    frame.thickness = std::max(1, FrameWidth(w));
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
            if (!done && (frame.edges[0] || !EqualRect(&target, &start))) ShowTrackFrame(frame, target, hwnd);
        } else if ((m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && m.wParam == VK_ESCAPE) {
            // a system key when no window has the focus
            done = cancelled = true;
        } else if (m.message < WM_KEYFIRST || m.message > WM_KEYLAST) {
            DispatchMessage(&m);
        }
    }
    HideTrackFrame(frame);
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
