// Painting: update regions, WM_PAINT and WM_NCPAINT, BeginPaint and EndPaint, the contexts
// of GetDC over the top-level's framebuffer clipped to what is visible of the window, and
// presenting what was drawn to the host.
#include "win/user/core_state.h"
#include "win/gdi/device_context.h"
#include "win/gdi/rect_lists.h"

#include <algorithm>
#include <memory>

// ---- Rectangle lists ----------------------------------------------------------------------

namespace {

using RectList = std::vector<RECT>;

void SubtractFromList(RectList& list, const RECT& cut) { list = RectsSubtract(list, {cut}); }

// Both rectangles are stored relative to the parent's client area, or to the screen for a
// top-level. The origin functions add up the parents; the stored rectangle gives just the size.
RECT ScreenRect(const Window* w, bool whole)
{
    POINT o = whole ? WindowOrigin(w) : ClientOrigin(w);
    const RECT& r = whole ? w->rect : w->client;
    return {o.x, o.y, o.x + r.right - r.left, o.y + r.bottom - r.top};
}

// This looks at the window alone. A hidden ancestor is found by VisibleRects, or by the scans that
// stop at a hidden parent.
bool Shown(const Window* w) { return (w->style & WS_VISIBLE) && !(IsTopLevel(w) && w->minimized); }

// Siblings above `w` (earlier in its parent's list) that are shown.
void SubtractSiblingsAbove(RectList& list, const Window* w)
{
    const Window* p = WindowFromHandle(w->parent);
    if (!p) return;
    for (HWND s : p->children) {
        // The list runs from the top of the stack down, so what follows the window itself lies
        // below it and covers nothing of it.
        if (s == w->handle) break;
        const Window* sw = WindowFromHandle(s);
        if (sw && Shown(sw)) SubtractFromList(list, ScreenRect(sw, true));
    }
}

// What is visible of w (its client area or the whole window) in screen coordinates.
RectList VisibleRects(const Window* w, bool whole)
{
    RECT area = ScreenRect(w, whole);
    // The walk ends at the top-level and leaves out other top-levels, since each top-level draws
    // to a framebuffer of its own. One hidden ancestor makes the result empty; otherwise each
    // ancestor's client area trims the rectangle: {10, 10, 110, 60} in a client area {0, 0, 80,
    // 80} leaves {10, 10, 80, 60}.
    for (const Window* a = w; a; a = IsTopLevel(a) ? nullptr : WindowFromHandle(a->parent)) {
        if (!Shown(a)) return {};
        if (a != w) {
            RECT pc = ScreenRect(a, false);
            IntersectRect(&area, &area, &pc);
        }
    }
    RectList list;
    if (!IsRectEmpty(&area)) list.push_back(area);
    if (!whole && (w->style & WS_CLIPCHILDREN))
        for (HWND c : w->children)
            if (const Window* cw = WindowFromHandle(c); cw && Shown(cw)) SubtractFromList(list, ScreenRect(cw, true));
    // An ancestor's siblings can cover this window as well, so the cut is made at every level
    // whose style asks for it.
    for (const Window* a = w; a && !IsTopLevel(a); a = WindowFromHandle(a->parent))
        if (a->style & WS_CLIPSIBLINGS) SubtractSiblingsAbove(list, a);
    return list;
}

// The framebuffer's (0, 0) on the screen.
POINT FramebufferOrigin(const Window* top)
{
    // The framebuffer begins inside the host's frame, hence the extents are added to the window's
    // corner.
    return {top->rect.left + top->extents.left, top->rect.top + top->extents.top};
}

std::vector<OutstandingDc>& Outstanding() { return User().outstanding; }

std::vector<RetiredFramebuffer>& Graveyard() { return User().retired; }

void BuryIfUnused(HWND top)
{
    auto& list = Outstanding();
    // The test goes by top-level, not by buffer: a context on the window's new framebuffer also
    // keeps its retired ones until it is released.
    if (std::any_of(list.begin(), list.end(), [&](const OutstandingDc& d) { return d.top == top; })) return;
    auto& g = Graveyard();
    g.erase(std::remove_if(g.begin(), g.end(), [&](const RetiredFramebuffer& r) { return r.top == top; }), g.end());
}

// Makes a context whose clip is the visible part of the window, cut to limitScreen if given, and
// enters it in the outstanding list. Each context made here must go back through ReleaseDC, or its
// entry stays and holds retired framebuffers.
HDC ContextFor(Window* w, bool whole, const RECT* limitScreen)
{
    Window* top = TopLevelOf(w);
    if (!top || !top->framebuffer) return nullptr;
    RectList list = VisibleRects(w, whole);
    if (limitScreen) {
        RectList cut;
        for (const RECT& r : list)
            if (RECT i; IntersectRect(&i, &r, limitScreen)) cut.push_back(i);
        list.swap(cut);
    }
    POINT fo = FramebufferOrigin(top);
    RECT bounds{0, 0, 0, 0}, surface{0, 0, top->framebuffer->width, top->framebuffer->height};
    RectList inside;
    for (RECT r : list) {
        // From here on the rectangles are in framebuffer coordinates. A top-level at x = 100 with
        // a left extent of 4 has its framebuffer at 104, so its whole-window origin becomes -4 and
        // what is drawn over the host's frame is clipped away.
        OffsetRect(&r, -fo.x, -fo.y);
        if (!IntersectRect(&r, &r, &surface)) continue;  // the host's own frame, or off the buffer
        inside.push_back(r);
        UnionRect(&bounds, &bounds, &r);
    }
    list.swap(inside);
    // A window with nothing visible still gets a context, with one empty rectangle as its clip.
    // Its bounds stay empty, so releasing it adds no damage.
    if (list.empty()) list.push_back({0, 0, 0, 0});
    POINT o = whole ? WindowOrigin(w) : ClientOrigin(w);
    HDC hdc = GdiCreateFramebufferDC(top->framebuffer.get(), {o.x - fo.x, o.y - fo.y}, list.data(), (int)list.size());
    if (hdc) Outstanding().push_back({hdc, top->handle, bounds});
    return hdc;
}

}  // namespace

HDC WindowContext(Window* w, bool wholeWindow) { return ContextFor(w, wholeWindow, nullptr); }

// Contexts hold a plain pointer to the framebuffer, so it must outlive them. Moving the owning
// pointer to the retired list leaves the buffer where it is until BuryIfUnused drops it; with no
// context out, the window simply keeps it.
void RetireFramebuffer(Window* top)
{
    if (!top->framebuffer) return;
    auto& list = Outstanding();
    if (std::none_of(list.begin(), list.end(), [&](const OutstandingDc& d) { return d.top == top->handle; })) return;
    Graveyard().push_back({top->handle, std::move(top->framebuffer)});
}

// ---- Update regions -----------------------------------------------------------------------

void InvalidateWindowArea(Window* w, const RECT& area, bool erase)
{
    RECT client{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    RECT r;
    if (!IntersectRect(&r, &area, &client)) return;
    // The update region is one rectangle, so distant areas grow it to cover all between them: {0,
    // 0, 10, 10} and {90, 90, 100, 100} give {0, 0, 100, 100}. The erase flag likewise stays set
    // once any caller has asked for it.
    UnionRect(&w->update, &w->update, &r);
    w->erase = w->erase || erase;
    // With WS_CLIPCHILDREN the parent's painting does not touch its children, so they need no
    // repainting.
    if (w->style & WS_CLIPCHILDREN) return;
    for (HWND c : w->children) {
        Window* cw = WindowFromHandle(c);
        if (!cw || !(cw->style & WS_VISIBLE)) continue;
        RECT inChild;
        if (!IntersectRect(&inChild, &r, &cw->rect)) continue;
        cw->frameDirty = true;
        // Turns the parent's client coordinates into the child's. For a child with rect {20, 20,
        // 80, 80} and client {24, 24, 76, 76}, an area ending at (50, 50) becomes {-4, -4, 26,
        // 26}, and the recursive call trims it to {0, 0, 26, 26}.
        OffsetRect(&inChild, -cw->client.left, -cw->client.top);
        InvalidateWindowArea(cw, inChild, erase);
    }
}

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    if (!hwnd) {
        for (HWND top : TopLevelWindows()) InvalidateRect(top, rect, erase);
        return;
    }
    Window* w = WindowFromHandle(hwnd);
    if (!w) return;
    RECT all{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    InvalidateWindowArea(w, rect ? *rect : all, erase != FALSE);
}

void ValidateRect(HWND hwnd, const RECT* rect)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return;
    if (!rect) {
        w->update = {0, 0, 0, 0};
        w->erase = false;
        return;
    }
    // SubtractRect can shrink a rectangle only when the cut spans its full width or height. From
    // {0, 0, 100, 100}, {0, 0, 100, 40} leaves {0, 40, 100, 100}, while {0, 0, 50, 50} changes
    // nothing.
    SubtractRect(&w->update, &w->update, rect);
    if (IsRectEmpty(&w->update)) w->erase = false;
}

void InvalidateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    RECT box;
    if (!region) return InvalidateRect(hwnd, nullptr, erase);
    // The region's bounding box stands in for its shape, so more than the region may be repainted.
    if (GetRgnBox(region, &box) != ERROR) InvalidateRect(hwnd, &box, erase);
}

void ValidateRgn(HWND hwnd, HRGN region)
{
    RECT box;
    if (!region) return ValidateRect(hwnd, nullptr);
    if (GetRgnBox(region, &box) != ERROR) ValidateRect(hwnd, &box);
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return FALSE;
    if (rect) *rect = w->update;
    return !IsRectEmpty(&w->update);
}

// ---- Finding what to paint ------------------------------------------------------------------

static HWND PaintScan(HWND hwnd)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w || !Shown(w)) return nullptr;
    if (w->frameDirty) {
        // The flag is cleared before the message goes out, so that a frame made dirty again by the
        // handler is not lost. The handler may also destroy the window, hence the new lookup after
        // it.
        w->frameDirty = false;
        SendMessage(hwnd, WM_NCPAINT, 0, 0);
        if (!(w = WindowFromHandle(hwnd))) return nullptr;
    }
    if (!IsRectEmpty(&w->update)) return hwnd;
    // Children in stacking order, the top one first, as Windows asks them: where siblings
    // overlap without clipping each other, the lower one paints last.
    std::vector<HWND> children = w->children;
    // The loop runs over a copy because the messages sent further down may create, destroy or
    // restack children.
    for (HWND child : children)
        if (HWND found = PaintScan(child)) return found;
    return nullptr;
}

HWND NextWindowToPaint(HWND filter)
{
    if (filter) return PaintScan(filter);
    // The first window found is returned, so a caller gets through all pending painting by asking
    // again after each one.
    for (HWND top : TopLevelWindows())
        if (HWND found = PaintScan(top)) return found;
    return nullptr;
}

// Paints the window and then its children, each where it has an update region.
static void PaintWithChildren(HWND hwnd)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w || !Shown(w)) return;
    if (w->frameDirty) {
        w->frameDirty = false;
        SendMessage(hwnd, WM_NCPAINT, 0, 0);
    }
    if ((w = WindowFromHandle(hwnd)) && !IsRectEmpty(&w->update)) {
        w->painting = false;
        SendMessage(hwnd, WM_PAINT, 0, 0);
        // BeginPaint sets the painting flag. If the handler never called it, the update region is
        // still there, and PaintScan would report the window again and again; validating it here
        // ends that.
        if ((w = WindowFromHandle(hwnd)) && !w->painting) ValidateRect(hwnd, nullptr);
    }
    if (!(w = WindowFromHandle(hwnd))) return;
    std::vector<HWND> children = w->children;
    for (HWND child : children) PaintWithChildren(child);
}

// The whole picture goes to the screen once, when the window and all its children are
// painted: no half-drawn picture is shown, and the first costs one copy to the server.
void UpdateWindow(HWND hwnd)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w || !Shown(w)) return;
    PaintWithChildren(hwnd);
    PresentAll();
}

// ---- BeginPaint, EndPaint, GetDC ----------------------------------------------------------

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w || !ps) return nullptr;
    *ps = {};
    w->painting = true;
    if (w->frameDirty) {
        w->frameDirty = false;
        SendMessage(hwnd, WM_NCPAINT, 0, 0);
        if (!(w = WindowFromHandle(hwnd))) return nullptr;
    }
    RECT update = w->update;
    bool erase = w->erase;
    // The region is taken and cleared before the program draws, so that an invalidation made while
    // painting starts a new one and leads to another WM_PAINT.
    w->update = {0, 0, 0, 0};
    w->erase = false;
    POINT o = ClientOrigin(w);
    RECT screen = update;
    OffsetRect(&screen, o.x, o.y);
    HDC hdc = ContextFor(w, false, &screen);
    ps->hdc = hdc;
    ps->rcPaint = update;
    ps->fErase = FALSE;
    // WM_ERASEBKGND returning 0 means the background was not erased, and fErase then tells the
    // program to do it.
    if (hdc && erase && !IsRectEmpty(&update)) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, (WPARAM)hdc, 0) == 0;
    return hdc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    if (ps && ps->hdc) ReleaseDC(hwnd, ps->hdc);
}

HDC GetDC(HWND hwnd)
{
    // The screen's context is not entered in the outstanding list; ReleaseDC with a null window
    // deletes it.
    if (!hwnd) return CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    Window* w = WindowFromHandle(hwnd);
    return w ? ContextFor(w, false, nullptr) : nullptr;
}

HDC GetWindowDC(HWND hwnd)
{
    if (!hwnd) return CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    Window* w = WindowFromHandle(hwnd);
    return w ? ContextFor(w, true, nullptr) : nullptr;
}

int ReleaseDC(HWND hwnd, HDC hdc)
{
    auto& list = Outstanding();
    auto it = std::find_if(list.begin(), list.end(), [&](const OutstandingDc& d) { return d.hdc == hdc; });
    if (it == list.end()) {
        // The screen's context, or one that is not ours.
        return hdc && !hwnd ? DeleteDC(hdc) : 0;
    }
    // The top-level's handle is copied because the erase below invalidates the iterator. The
    // context is deleted before BuryIfUnused, so that no buffer goes while a context still points
    // into it, and its entry must be gone by then or it would count as in use.
    HWND top = it->top;
    if (Window* t = WindowFromHandle(top); t && !IsRectEmpty(&it->bounds)) AddDamage(t, it->bounds);
    list.erase(it);
    DeleteDC(hdc);
    BuryIfUnused(top);
    return 1;
}

// ---- Presenting ---------------------------------------------------------------------------

void AddDamage(Window* top, const RECT& r)
{
    for (RECT& d : top->damage) {
        RECT u;
        // Overlapping rectangles are merged, and so are those where one's right edge is the
        // other's left. The union may cover more than was drawn, never less.
        if (IntersectRect(&u, &d, &r) || d.right == r.left || d.left == r.right) {
            UnionRect(&d, &d, &r);
            return;
        }
    }
    top->damage.push_back(r);
}

void PresentAll()
{
    if (!HasHost()) return;
    // What was drawn through a window's context that is still held (screen capture keeps
    // the edit window's across messages) shows now, not only when the context is released.
    for (const OutstandingDc& d : Outstanding()) {
        RECT drawn;
        if (Window* t = WindowFromHandle(d.top); t && GdiTakeDamage(d.hdc, &drawn)) AddDamage(t, drawn);
    }
    for (HWND hwnd : User().topLevels) {
        Window* w = WindowFromHandle(hwnd);
        // Damage of a window without a surface is kept until it has one.
        if (!w || w->damage.empty() || !w->surface) continue;
        std::vector<HostRect> rects;
        for (const RECT& r : w->damage) rects.push_back({r.left, r.top, r.right, r.bottom});
        w->damage.clear();
        Host().Present(w->surface, rects.data(), (int)rects.size());
    }
}

void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip)
{
    // Scrolling copies nothing: the whole area is drawn again, which gives the same picture.
    InvalidateRect(hwnd, scroll, TRUE);
}

void DrawFocusRect(HDC hdc, const RECT* rect)
{
    if (!hdc || !rect) return;
    // A dotted frame by inversion: every other pixel along the edges.
    for (int x = rect->left; x < rect->right; ++x) {
        // Because the dots are inverted, drawing the same rectangle a second time removes them.
        // For {0, 0, 5, 5} the dots lie at x = 0, 2 and 4 in the top and bottom rows.
        if ((x - rect->left) % 2) continue;
        RECT top{x, rect->top, x + 1, rect->top + 1}, bottom{x, rect->bottom - 1, x + 1, rect->bottom};
        InvertRect(hdc, &top);
        // In a rectangle one row high the two edges are the same row, and a second inversion would
        // undo the first.
        if (rect->bottom - 1 > rect->top) InvertRect(hdc, &bottom);
    }
    // The corners belong to the rows above, so the sides leave out the first and last row rather
    // than invert them twice.
    for (int y = rect->top + 1; y < rect->bottom - 1; ++y) {
        if ((y - rect->top) % 2) continue;
        RECT left{rect->left, y, rect->left + 1, y + 1}, right{rect->right - 1, y, rect->right, y + 1};
        InvertRect(hdc, &left);
        if (rect->right - 1 > rect->left) InvertRect(hdc, &right);
    }
}
