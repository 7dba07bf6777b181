// Window geometry: moving and sizing, showing, minimising and maximising, and the
// coordinate conversions.
#include "win/user/core_state.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

// ---- Coordinates ------------------------------------------------------------------------------

static POINT ParentOrigin(const Window* w)
{
    // This and ClientOrigin call each other up the chain of parents until a top-level ends it,
    // whose coordinates are already the screen's.
    if (IsTopLevel(w)) return {0, 0};
    Window* p = WindowFromHandle(w->parent);
    return p ? ClientOrigin(p) : POINT{0, 0};
}

POINT ClientOrigin(const Window* w)
{
    POINT o = ParentOrigin(w);
    // A child whose client lies at (21, 21) in a top-level with its client at (104, 74) has its
    // origin at (125, 95).
    return {o.x + w->client.left, o.y + w->client.top};
}

POINT WindowOrigin(const Window* w)
{
    POINT o = ParentOrigin(w);
    return {o.x + w->rect.left, o.y + w->rect.top};
}

void GetWindowRect(HWND hwnd, RECT* rect)
{
    Window* w = WindowFromHandle(hwnd);
    if (!rect) return;
    // An unknown handle gives an empty rectangle, so the caller does not read whatever was there
    // before.
    if (!w) {
        *rect = {0, 0, 0, 0};
        return;
    }
    POINT o = WindowOrigin(w);
    *rect = {o.x, o.y, o.x + w->rect.right - w->rect.left, o.y + w->rect.bottom - w->rect.top};
}

void GetClientRect(HWND hwnd, RECT* rect)
{
    Window* w = WindowFromHandle(hwnd);
    if (!rect) return;
    *rect = w ? RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top} : RECT{0, 0, 0, 0};
}

// A program's point, however far, moves by the origin as Windows' 32-bit sums do: wrapping
// round, never overflowing.
static LONG Wrapped(long long v) { return (LONG)(int32_t)(uint32_t)(uint64_t)v; }

void ClientToScreen(HWND hwnd, POINT* p)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w || !p) return;
    POINT o = ClientOrigin(w);
    // The sum is made in 64 bits and then cut to 32: 2147483647 plus an origin of 1 becomes
    // -2147483648.
    p->x = Wrapped((long long)p->x + o.x);
    p->y = Wrapped((long long)p->y + o.y);
}

void ScreenToClient(HWND hwnd, POINT* p)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w || !p) return;
    POINT o = ClientOrigin(w);
    p->x = Wrapped((long long)p->x - o.x);
    p->y = Wrapped((long long)p->y - o.y);
}

// Converts by way of the screen. A null handle on either side stands for the screen itself, and
// that half of the conversion is skipped.
void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    for (UINT i = 0; i < count; ++i) {
        if (from) ClientToScreen(from, &points[i]);
        if (to) ScreenToClient(to, &points[i]);
    }
}

// ---- Moving and sizing ------------------------------------------------------------------------

bool ResizeFramebuffer(Window* w, const RECT& rect)
{
    if (!w->framebuffer || w->minimized) return true;
    int width = std::clamp(rect.right - rect.left - w->extents.left - w->extents.right, 0, kMaxTopLevelSide);
    int height = std::clamp(rect.bottom - rect.top - w->extents.top - w->extents.bottom, 0, kMaxTopLevelSide);
    HostFramebuffer& fb = *w->framebuffer;
    if (fb.width == width && fb.height == height) return true;
    HostFramebuffer next{width, height, {}};
    try {
        next.pixels.assign((size_t)width * height, 0xC0C0C0);
    } catch (const std::bad_alloc&) {
        return false;  // the old framebuffer stays, whole
    }
    // What both sizes share is kept; a size of no width shares nothing (and has no pixels).
    const int rows = std::min(height, fb.height), columns = std::min(width, fb.width);
    for (int y = 0; columns > 0 && y < rows; ++y)
        std::memcpy(next.pixels.data() + (size_t)y * width, fb.pixels.data() + (size_t)y * fb.width,
            sizeof(HostPixel) * columns);
    fb = std::move(next);
    return true;
}

static UINT SizeType(const Window* w)
{
    // Tested first, because Minimize leaves the maximized flag as it was and both can be set.
    if (w->minimized) return SIZE_MINIMIZED;
    return w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

static void InvalidateTree(Window* w)
{
    w->frameDirty = true;
    RECT all{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    InvalidateWindowArea(w, all, true);
    // InvalidateWindowArea stops at a window with WS_CLIPCHILDREN, and marks just the children it
    // touches; the recursion here reaches the whole tree, frames included.
    for (HWND child : w->children)
        if (Window* c = WindowFromHandle(child)) InvalidateTree(c);
}

// The host's own frame may change once the window manager frames a surface.
static void RefreshExtents(Window* w)
{
    if (!w->surface) return;
    HostRect e = Host().FrameExtents(w->surface);
    RECT r{e.left, e.top, e.right, e.bottom};
    if (EqualRect(&r, &w->extents)) return;
    w->extents = r;
    // Without memory for the new size the old framebuffer stays; painting is clipped to it.
    ResizeFramebuffer(w, w->rect);
    InvalidateTree(w);
}

// Holds the corner within the limit on both sides and turns a negative size into 0. Window
// rectangles are built through here so that later sums and differences of their edges stay within
// range.
RECT WindowRectAt(int x, int y, int cx, int cy)
{
    x = std::clamp(x, -kWindowCoordLimit, kWindowCoordLimit);
    y = std::clamp(y, -kWindowCoordLimit, kWindowCoordLimit);
    cx = std::clamp(cx, 0, kWindowCoordLimit);
    cy = std::clamp(cy, 0, kWindowCoordLimit);
    return {x, y, x + cx, y + cy};
}

// A rect from anywhere (the program, the window manager, a maximised size), held within the
// limits; its size is taken in 64 bits, as its edges may lie at the ends of the int range.
static RECT BoundedRect(const Window* w, const RECT& r)
{
    auto size = [&](LONG from, LONG to) {
        long long s = std::clamp((long long)to - from, 0LL, (long long)kWindowCoordLimit);
        // A top-level is held to a smaller size than a child because it has a framebuffer of its
        // own, whose memory grows with its area. An inverted rectangle has already become size 0
        // in the clamp above.
        return (int)(IsTopLevel(w) ? std::min(s, (long long)kMaxTopLevelSide) : s);
    };
    return WindowRectAt(r.left, r.top, size(r.left, r.right), size(r.top, r.bottom));
}

bool SetWindowRectangle(Window* w, const RECT& given, bool repaint, bool tellHost)
{
    const RECT rect = BoundedRect(w, given);
    // A top-level's framebuffer for the new size comes first: without it nothing changes.
    if (IsTopLevel(w) && w->surface && !ResizeFramebuffer(w, rect)) return false;
    HWND hwnd = w->handle;
    RECT oldRect = w->rect, oldClient = w->client;
    w->rect = rect;
    NonClientLayout l = LayoutNonClient(w, rect.right - rect.left, rect.bottom - rect.top);
    w->client = l.client;
    OffsetRect(&w->client, rect.left, rect.top);
    bool sized = oldClient.right - oldClient.left != w->client.right - w->client.left ||
                 oldClient.bottom - oldClient.top != w->client.bottom - w->client.top;
    bool outerSized = oldRect.right - oldRect.left != rect.right - rect.left ||
                      oldRect.bottom - oldRect.top != rect.bottom - rect.top;
    bool moved = oldClient.left != w->client.left || oldClient.top != w->client.top;
    if (IsTopLevel(w) && w->surface) {
        // A minimised window's icon is the host's business: its surface keeps the place and
        // size it had, and comes back as it was.
        if (tellHost && !w->minimized) Host().MoveSurface(w->surface, {rect.left, rect.top, rect.right, rect.bottom});
        if (outerSized || sized) InvalidateTree(w);
    } else if (!IsTopLevel(w) && repaint && (sized || moved || outerSized)) {
        if (Window* p = WindowFromHandle(w->parent)) {
            InvalidateWindowArea(p, oldRect, true);
        }
        InvalidateTree(w);
    }
    if (!w->created) return true;
    if (sized)
        SendMessage(
            hwnd, WM_SIZE, SizeType(w), MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
    if (moved && (w = WindowFromHandle(hwnd))) SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(w->client.left, w->client.top));
    return true;
}

MINMAXINFO DefaultMinMax(const Window* w)
{
    MINMAXINFO info{};
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    int f = FrameWidth(w);
    // A maximised window is larger than the screen by its frame on each side, which pushes the
    // frame out of sight: with 640 by 480 and a frame of 4, it is 648 by 488 at (-4, -4).
    info.ptMaxSize = {sw + 2 * f, sh + 2 * f};
    info.ptMaxPosition = {-f, -f};
    info.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    info.ptMaxTrackSize = info.ptMaxSize;
    return info;
}

// The defaults are filled in first, so a procedure that ignores the message leaves them standing.
// It can also destroy the window, which is why callers check the handle afterwards.
MINMAXINFO QueryMinMax(Window* w)
{
    MINMAXINFO info = DefaultMinMax(w);
    SendMessage(w->handle, WM_GETMINMAXINFO, 0, (LPARAM)&info);
    return info;
}

// A size the user or the window manager gives a sizable top-level, within its tracking limits.
static RECT TrackedRect(Window* w, RECT r)
{
    if (!(w->style & WS_THICKFRAME)) return r;
    HWND hwnd = w->handle;
    MINMAXINFO info = QueryMinMax(w);
    if (!WindowFromHandle(hwnd)) return r;
    // std::clamp needs its lower bound to be no greater than its upper one. A program may answer
    // with a maximum below its minimum, and then the minimum wins. The top left corner stays, and
    // the right and bottom edges give way.
    int cx = std::clamp(
        (int)(r.right - r.left), info.ptMinTrackSize.x, std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
    int cy = std::clamp(
        (int)(r.bottom - r.top), info.ptMinTrackSize.y, std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
    return WindowRectAt(r.left, r.top, cx, cy);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return FALSE;
    RECT r = BoundedRect(w, WindowRectAt(x, y, cx, cy));
    if (w->minimized || w->maximized) {
        // A minimised or maximised window keeps its place; the new rect is where it returns to.
        w->restored = r;
        return TRUE;
    }
    return SetWindowRectangle(w, r, repaint != FALSE);
}

static void Restack(Window* w, HWND insertAfter)
{
    std::vector<HWND>* list = nullptr;
    if (IsTopLevel(w))
        list = &User().topLevels;
    else if (Window* p = WindowFromHandle(w->parent))
        list = &p->children;
    if (!list) return;
    list->erase(std::remove(list->begin(), list->end(), w->handle), list->end());
    if (insertAfter == HWND_BOTTOM) {
        list->push_back(w->handle);
    } else {
        auto at = std::find(list->begin(), list->end(), insertAfter);
        // at + 1 puts w just below insertAfter: in A, B, C, placing C after A gives A, C, B. A
        // window that is not in this list counts as HWND_TOP.
        list->insert(insertAfter == HWND_TOP || at == list->end() ? list->begin() : at + 1, w->handle);
    }
    if (!IsTopLevel(w)) {
        InvalidateTree(w);  // what it covers and what covers it change
        return;
    }
    if (insertAfter != HWND_TOP) return;
    if (w->surface) Host().RaiseSurface(w->surface);
    // The windows it owns stay above it, in their order.
    std::vector<HWND> owned;
    for (HWND t : *list)
        if (Window* tw = WindowFromHandle(t); tw && tw->owner == w->handle) owned.push_back(t);
    // Going backwards and putting each at the front keeps their order: from W, X, P, Q, where W
    // owns P and Q, the list becomes P, Q, W, X.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        list->erase(std::remove(list->begin(), list->end(), *it), list->end());
        list->insert(list->begin(), *it);
    }
    // The surfaces are raised from the lowest to the highest, as the last one raised ends on top.
    // This comes after W itself was raised, or W would cover them.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        if (Window* tw = WindowFromHandle(*it); tw && tw->surface) Host().RaiseSurface(tw->surface);
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return FALSE;
    if (!(flags & SWP_NOZORDER)) Restack(w, insertAfter);
    if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
        int nx = flags & SWP_NOMOVE ? w->rect.left : x, ny = flags & SWP_NOMOVE ? w->rect.top : y;
        int ncx = flags & SWP_NOSIZE ? w->rect.right - w->rect.left : cx;
        int ncy = flags & SWP_NOSIZE ? w->rect.bottom - w->rect.top : cy;
        if (!MoveWindow(hwnd, nx, ny, ncx, ncy, !(flags & SWP_NOREDRAW))) return FALSE;
    } else if (flags & SWP_FRAMECHANGED) {
        if (!SetWindowRectangle(w, w->rect, true)) return FALSE;
        w->frameDirty = true;
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, flags & SWP_NOACTIVATE ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// ---- Showing ----------------------------------------------------------------------------------

BOOL IsWindowVisible(HWND hwnd)
{
    // A window counts as visible when it and each of its ancestors up to the top-level have
    // WS_VISIBLE. A chain that breaks off before a top-level gives FALSE.
    for (Window* w = WindowFromHandle(hwnd); w; w = WindowFromHandle(w->parent)) {
        if (!(w->style & WS_VISIBLE)) return FALSE;
        if (IsTopLevel(w)) return TRUE;
    }
    return FALSE;
}

BOOL IsIconic(HWND hwnd)
{
    Window* w = WindowFromHandle(hwnd);
    return w && w->minimized;
}

BOOL IsZoomed(HWND hwnd)
{
    Window* w = WindowFromHandle(hwnd);
    return w && w->maximized;
}

namespace {

HostShowState HostStateOf(const Window* w)
{
    // Hidden outranks the other states and minimised outranks maximised, because the flags are
    // independent and several can hold at once.
    if (!(w->style & WS_VISIBLE)) return HostShowState::Hidden;
    if (w->minimized) return HostShowState::Minimized;
    return w->maximized ? HostShowState::Maximized : HostShowState::Normal;
}

void TellHost(Window* w)
{
    if (IsTopLevel(w) && w->surface) Host().SetShowState(w->surface, HostStateOf(w));
    UpdateIconTitle(w);
}

// Where a minimised window's icon sits: along the bottom of the screen.
RECT IconRect()
{
    int sh = GetSystemMetrics(SM_CYSCREEN);
    int size = GetSystemMetrics(SM_CXICON) + 4;
    // On a screen 480 high with icons of 32, the rectangle is (8, 436)-(44, 472).
    return {8, sh - size - 8, 8 + size, sh - 8};
}

// Another top-level to activate when `gone` is hidden or minimised: its owner, or the next
// visible, enabled one in the stack.
HWND NextToActivate(Window* gone)
{
    if (Window* o = WindowFromHandle(gone->owner); o && IsWindowVisible(o->handle) && !o->minimized) return o->handle;
    // The stack runs from the top down, so the highest suitable window is chosen. Windows without
    // a full caption are passed over.
    for (HWND top : User().topLevels) {
        Window* t = WindowFromHandle(top);
        if (t && top != gone->handle && IsWindowVisible(top) && !t->minimized && IsWindowEnabled(top) &&
            (t->style & WS_CAPTION) == WS_CAPTION)
            return top;
    }
    return nullptr;
}

void Hide(Window* w)
{
    HWND hwnd = w->handle;
    // Sent while the window is still visible. The handle was saved before it, as the procedure may
    // destroy the window and w would then point at nothing.
    SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
    if (!(w = WindowFromHandle(hwnd))) return;
    w->style &= ~WS_VISIBLE;
    TellHost(w);
    if (!IsTopLevel(w)) {
        if (Window* p = WindowFromHandle(w->parent)) InvalidateWindowArea(p, w->rect, true);
    }
    // Focus and capture are taken away from the window and its descendants before another window
    // is activated, so that no input goes on to something hidden. A child's focus passes to its
    // parent.
    if (User().focus == hwnd || IsChild(hwnd, User().focus)) SetFocus(IsTopLevel(w) ? nullptr : w->parent);
    if (User().capture == hwnd || IsChild(hwnd, User().capture)) ReleaseCapture();
    if (!(w = WindowFromHandle(hwnd))) return;  // a focus procedure may have destroyed it
    if (User().active == hwnd) {
        HWND next = NextToActivate(w);
        if (next)
            ActivateWindow(next, WA_ACTIVE);
        else
            ActivateWindow(nullptr, WA_INACTIVE);
    }
}

// What maximising or restoring changes, to be put back when the framebuffer for the new
// size cannot be had: the window then stays as it was, and the host is told so.
struct WindowShape {
    bool minimized, maximized;
    DWORD style;
    RECT rect, restored;
};

WindowShape ShapeOf(const Window* w) { return {w->minimized, w->maximized, w->style, w->rect, w->restored}; }

void Reshape(Window* w, const WindowShape& shape)
{
    w->minimized = shape.minimized;
    w->maximized = shape.maximized;
    w->style = shape.style;
    w->rect = shape.rect;
    w->restored = shape.restored;
    TellHost(w);
}

void Minimize(Window* w)
{
    HWND hwnd = w->handle;
    if (!w->minimized) {
        // A maximised window already has its normal rectangle in restored; saving now would
        // replace it with the maximised one.
        if (!w->maximized) w->restored = w->rect;
        // Must be set before SetWindowRectangle, which goes by it: the layout becomes all client
        // area, WM_SIZE says SIZE_MINIMIZED, and the surface and framebuffer keep their size.
        w->minimized = true;
        SetWindowRectangle(w, IconRect(), true);
        if (!(w = WindowFromHandle(hwnd))) return;
    }
    w->style |= WS_VISIBLE;
    TellHost(w);
    if (User().active == hwnd) {
        HWND next = NextToActivate(w);
        ActivateWindow(next, next ? WA_ACTIVE : WA_INACTIVE);
    }
    if (User().focus == hwnd || IsChild(hwnd, User().focus)) SetFocus(nullptr);
}

void Maximize(Window* w)
{
    HWND hwnd = w->handle;
    MINMAXINFO info = QueryMinMax(w);
    if (!(w = WindowFromHandle(hwnd))) return;
    const WindowShape before = ShapeOf(w);
    if (!w->minimized && !w->maximized) w->restored = w->rect;
    w->minimized = false;
    w->maximized = true;
    w->style |= WS_VISIBLE;
    RECT r{info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + info.ptMaxSize.x,
        info.ptMaxPosition.y + info.ptMaxSize.y};
    // The framebuffer of the new size is had before the host is told: a window manager
    // told to maximise and at once to restore may do only the first.
    if (!ResizeFramebuffer(w, BoundedRect(w, r))) {
        Reshape(w, before);
        return;
    }
    TellHost(w);
    if (!SetWindowRectangle(w, r, true)) Reshape(w, before);
}

void Restore(Window* w)
{
    const WindowShape before = ShapeOf(w);
    w->minimized = false;
    w->maximized = false;
    w->style |= WS_VISIBLE;
    TellHost(w);
    if (before.minimized) {
        w->rect = {0, 0, 0, 0};  // the framebuffer was left as it was: rebuild it whole
    }
    if (!SetWindowRectangle(w, w->restored, true)) Reshape(w, before);
}

void Show(Window* w)
{
    HWND hwnd = w->handle;
    // A window that is already visible is left alone, so showing it again sends no second
    // WM_SHOWWINDOW and repaints nothing.
    if (!(w->style & WS_VISIBLE)) {
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = WindowFromHandle(hwnd))) return;
        w->style |= WS_VISIBLE;
        TellHost(w);
        if (IsTopLevel(w)) RefreshExtents(w);
        InvalidateTree(w);
    }
}

}  // namespace

// Returns whether the window was visible before the call, not whether it worked. Each step may run
// program code, so the window is looked up again between them. Children cannot be minimised,
// maximised or restored here; apart from the minimising commands, which do nothing to them, they
// are simply shown.
BOOL ShowWindow(HWND hwnd, int command)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
    bool top = IsTopLevel(w);
    switch (command) {
    case SW_HIDE:
        if (wasVisible) Hide(w);
        return wasVisible;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        if (top) Minimize(w);
        return wasVisible;
    case SW_SHOWMAXIMIZED:
        if (top) Maximize(w);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        if (top && (w->minimized || w->maximized)) Restore(w);
        break;
    }
    if ((w = WindowFromHandle(hwnd))) Show(w);
    bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE;
    // top was read before the steps above, when w was sure to exist. A disabled window is shown
    // but not activated.
    if ((w = WindowFromHandle(hwnd)) && top && activate && IsWindowEnabled(hwnd) && !w->minimized)
        ActivateWindow(hwnd, WA_ACTIVE);
    return wasVisible;
}

BOOL CloseWindow(HWND hwnd) { return ShowWindow(hwnd, SW_MINIMIZE), TRUE; }
BOOL OpenIcon(HWND hwnd) { return ShowWindow(hwnd, SW_RESTORE), TRUE; }

// The window manager sized or moved a surface: take its word, within the tracking limits.
// The host is not asked back: the window manager holds the limits already, and a request
// made from a report it has since overtaken would fight it.
void HostConfigured(Window* w, const RECT& r)
{
    // The extents come first, because both the layout and the framebuffer's size are worked out
    // from them.
    RefreshExtents(w);
    if (w->minimized) return;
    RECT bounded = BoundedRect(w, r);
    // A maximised window takes its size from the host without the tracking limits, which are meant
    // for the normal state.
    RECT tracked = w->maximized ? bounded : TrackedRect(w, bounded);
    if (!WindowFromHandle(w->handle)) return;
    SetWindowRectangle(w, tracked, true, false);
}
