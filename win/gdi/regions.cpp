// Regions as lists of disjoint rectangles, and the clipping calls of device contexts.
// The lists are short (a window's visible area, a few update rectangles), so plain
// rectangle arithmetic serves better than banded scan lines.
#include "win/gdi/objects_internal.h"

#include <algorithm>

// Does the set arithmetic on areas and applies it to region objects and to the clip of device
// contexts. An area is a list of non-empty rectangles that don't overlap, with left and top edges
// inside and right and bottom edges outside; an empty list is the empty area. Region calls turn a
// handle into its object through Region and work on that object's rects. Calls that change the
// clip edit userClip and hasUserClip, then run DcUpdateClip, and only after that report the kind
// of the resulting clip.
bool RectEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

RECT RectIntersect(const RECT& a, const RECT& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Each piece lies inside one rectangle of a and one of b, so disjoint inputs give disjoint output.
std::vector<RECT> RectsIntersect(const std::vector<RECT>& a, const std::vector<RECT>& b)
{
    std::vector<RECT> out;
    for (const RECT& ra : a)
        for (const RECT& rb : b) {
            RECT r = RectIntersect(ra, rb);
            if (!RectEmpty(r)) out.push_back(r);
        }
    return out;
}

// The parts of r outside cut: up to four rectangles (above, below, left, right).
static void SubtractOne(const RECT& r, const RECT& cut, std::vector<RECT>* out)
{
    RECT i = RectIntersect(r, cut);
    if (RectEmpty(i)) {
        out->push_back(r);
        return;
    }
    // The strips above and below take the full width and the side ones only the rows of i, so no
    // corner is covered twice. Cutting {3,3,6,6} from {0,0,10,10} leaves {0,0,10,3}, {0,6,10,10},
    // {0,3,3,6} and {6,3,10,6}. Where cut reaches an edge of r, that strip is empty and is
    // dropped.
    const RECT parts[4] = {{r.left, r.top, r.right, i.top}, {r.left, i.bottom, r.right, r.bottom},
        {r.left, i.top, i.left, i.bottom}, {i.right, i.top, r.right, i.bottom}};
    for (const RECT& p : parts)
        if (!RectEmpty(p)) out->push_back(p);
}

std::vector<RECT> RectsSubtract(const std::vector<RECT>& a, const std::vector<RECT>& b)
{
    std::vector<RECT> current = a;
    // Each cut works on what the earlier ones left, so the rectangles of b may overlap.
    for (const RECT& cut : b) {
        std::vector<RECT> next;
        for (const RECT& r : current) SubtractOne(r, cut, &next);
        current = std::move(next);
    }
    return current;
}

std::vector<RECT> RectsUnion(const std::vector<RECT>& a, const std::vector<RECT>& b)
{
    std::vector<RECT> out = a;
    // Only what a doesn't already cover is appended, which keeps the list disjoint. Touching
    // rectangles are not merged: {0,0,5,5} and {5,0,10,5} stay two, and RegionKind calls them
    // complex.
    std::vector<RECT> rest = RectsSubtract(b, a);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

std::vector<RECT> RectsDisjoint(const RECT* rects, int count)
{
    std::vector<RECT> out;
    // Overlapping or repeated input is fine, as a duplicate adds nothing; a count of zero or less
    // gives an empty list.
    for (int i = 0; i < count; ++i)
        if (!RectEmpty(rects[i])) out = RectsUnion(out, {rects[i]});
    return out;
}

RECT RectsBox(const std::vector<RECT>& rects)
{
    if (rects.empty()) return {0, 0, 0, 0};
    // Starting from a real rectangle keeps (0, 0) from being drawn into the box of an area that
    // lies elsewhere.
    RECT box = rects[0];
    for (const RECT& r : rects) {
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    return box;
}

int RegionKind(const std::vector<RECT>& rects)
{
    return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// ---- Region objects --------------------------------------------------------------------

// Region coordinates are held as device coordinates are, well inside int, so that offsets
// and the edges of their rectangles never overflow.
static RECT Ordered(int l, int t, int r, int b)
{
    l = DevClamp(l), t = DevClamp(t), r = DevClamp(r), b = DevClamp(b);
    // Corners may come in either order: (10, 10, 2, 2) becomes {2,2,10,10}. Equal edges still give
    // an empty rectangle, which callers must keep out of their lists.
    return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    auto o = std::make_unique<GdiObject>();
    o->type = GdiType::Region;
    RECT r = Ordered(left, top, right, bottom);
    if (!RectEmpty(r)) o->rects.push_back(r);
    return HandleAs<HRGN>(GdiAddObject(std::move(o)));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

static GdiObject* Region(HRGN region) { return GdiLookup(HandleAs<HGDIOBJ>(region), GdiType::Region); }

void SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    GdiObject* o = Region(region);
    if (!o) return;
    o->rects.clear();
    RECT r = Ordered(left, top, right, bottom);
    if (!RectEmpty(r)) o->rects.push_back(r);
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode)
{
    GdiObject *d = Region(dest), *ra = Region(a), *rb = mode == RGN_COPY ? nullptr : Region(b);
    if (!d || !ra || (mode != RGN_COPY && !rb)) return ERROR;
    // The result is built aside because dest may be the same region as a or b; an unknown mode
    // also leaves dest as it was.
    std::vector<RECT> out;
    switch (mode) {
    case RGN_AND: out = RectsIntersect(ra->rects, rb->rects); break;
    case RGN_OR: out = RectsUnion(ra->rects, rb->rects); break;
    // The two differences cannot overlap, so the union merely joins them.
    case RGN_XOR: out = RectsUnion(RectsSubtract(ra->rects, rb->rects), RectsSubtract(rb->rects, ra->rects)); break;
    case RGN_DIFF: out = RectsSubtract(ra->rects, rb->rects); break;
    case RGN_COPY: out = ra->rects; break;
    default: return ERROR;
    }
    d->rects = std::move(out);
    return RegionKind(d->rects);
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    GdiObject* o = Region(region);
    if (!o) return FALSE;
    for (const RECT& r : o->rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return TRUE;
    return FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect)
{
    GdiObject* o = Region(region);
    if (!o || !rect) return FALSE;
    RECT want = Ordered(rect->left, rect->top, rect->right, rect->bottom);
    return !RectsIntersect(o->rects, {want}).empty();
}

int GetRgnBox(HRGN region, RECT* box)
{
    GdiObject* o = Region(region);
    if (!o || !box) return ERROR;
    *box = RectsBox(o->rects);
    return RegionKind(o->rects);
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    GdiObject* o = Region(region);
    if (!o) return ERROR;
    // The sums are made in long long so that a large offset cannot overflow before it is clamped.
    for (RECT& r : o->rects)
        r = {DevClamp((long long)r.left + dx), DevClamp((long long)r.top + dy), DevClamp((long long)r.right + dx),
            DevClamp((long long)r.bottom + dy)};
    // Clamping can push both edges of a rectangle onto the same limit, leaving it empty.
    o->rects.erase(std::remove_if(o->rects.begin(), o->rects.end(), RectEmpty), o->rects.end());
    return RegionKind(o->rects);
}

// ---- Clipping of contexts (regions in device coordinates, as Windows keeps them) --------

int SelectClipRgn(HDC hdc, HRGN region)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc) return ERROR;
    // A null region removes the program's clip, whereas an empty region sets one with no
    // rectangles; hasUserClip tells the two apart.
    if (!region) {
        dc->hasUserClip = false;
        dc->userClip.clear();
    } else {
        GdiObject* o = Region(region);
        if (!o) return ERROR;
        dc->hasUserClip = true;
        // The list is copied, so later changes to the region don't reach the context.
        dc->userClip = o->rects;
    }
    DcUpdateClip(dc);
    return RegionKind(dc->clip);
}

static RECT DeviceRect(const DeviceContext* dc, int l, int t, int r, int b)
{
    RECT o = Ordered(l, t, r, b);
    return {DevX(dc, o.left), DevY(dc, o.top), DevX(dc, o.right), DevY(dc, o.bottom)};
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc) return ERROR;
    RECT r = DeviceRect(dc, left, top, right, bottom);
    dc->userClip = dc->hasUserClip ? RectsIntersect(dc->userClip, {r}) : std::vector<RECT>{r};
    // With no earlier clip, the line above would have stored an empty rectangle in the list.
    if (RectEmpty(r)) dc->userClip.clear();
    dc->hasUserClip = true;
    DcUpdateClip(dc);
    return RegionKind(dc->clip);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc) return ERROR;
    RECT r = DeviceRect(dc, left, top, right, bottom);
    // Without a program clip there is no list to cut from, so the visible area stands in for it.
    dc->userClip = RectsSubtract(dc->hasUserClip ? dc->userClip : dc->visible, {r});
    dc->hasUserClip = true;
    DcUpdateClip(dc);
    return RegionKind(dc->clip);
}

int GetClipBox(HDC hdc, RECT* box)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !box) return ERROR;
    std::vector<RECT> rects = dc->clip;
    GdiSurface s = DcSurface(dc);
    // Contexts other than the display's are also held to their surface, and the kind returned
    // counts what is left after that.
    if (dc->kind != DcKind::Display) rects = RectsIntersect(rects, {RECT{0, 0, s.width, s.height}});
    RECT b = RectsBox(rects);
    *box = {b.left - dc->origin.x, b.top - dc->origin.y, b.right - dc->origin.x, b.bottom - dc->origin.y};
    return RegionKind(rects);
}
