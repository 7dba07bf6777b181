// The rectangle calls: pure arithmetic on RECT, with Windows' treatment of empty rectangles.
#include "win/user/user.h"

#include <algorithm>
#include <cstdint>

// These calls compute on the RECTs they are handed and keep no state between calls. A rectangle is
// half open, so right and bottom lie just outside it, and IsRectEmpty and PtInRect rely on that.
// IsRectEmpty decides what the combining calls treat as nothing, and SubtractRect starts from what
// IntersectRect finds.
void SetRect(RECT* r, int left, int top, int right, int bottom)
{
    if (r) *r = {left, top, right, bottom};
}

void SetRectEmpty(RECT* r)
{
    if (r) *r = {0, 0, 0, 0};
}

void CopyRect(RECT* dst, const RECT* src)
{
    if (dst && src) *dst = *src;
}

// A null, zero-width or inverted rectangle counts as empty: {5, 0, 5, 9} has no columns.
BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }

BOOL PtInRect(const RECT* r, POINT p)
{
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

// Sums wrap round as Windows' own 32-bit arithmetic does, instead of overflowing.
static LONG Wrapped(long long v) { return (LONG)(int32_t)(uint32_t)(uint64_t)v; }

void OffsetRect(RECT* r, int dx, int dy)
{
    if (!r) return;
    // Widening before the sum avoids signed overflow: 2147483647 moved by 1 becomes -2147483648.
    r->left = Wrapped((long long)r->left + dx);
    r->right = Wrapped((long long)r->right + dx);
    r->top = Wrapped((long long)r->top + dy);
    r->bottom = Wrapped((long long)r->bottom + dy);
}

void InflateRect(RECT* r, int dx, int dy)
{
    if (!r) return;
    // Negative amounts shrink, and edges may cross: 10 to 20 with dx -6 gives 16 to 14, which
    // IsRectEmpty reports as empty.
    r->left = Wrapped((long long)r->left - dx);
    r->right = Wrapped((long long)r->right + dx);
    r->top = Wrapped((long long)r->top - dy);
    r->bottom = Wrapped((long long)r->bottom + dy);
}

BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b)
{
    // Building the result in a local lets dst be a or b.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
        std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) r = {0, 0, 0, 0};
    *dst = r;
    return !IsRectEmpty(&r);
}

BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b)
{
    if (IsRectEmpty(a) && IsRectEmpty(b)) {
        *dst = {0, 0, 0, 0};
        return FALSE;
    }
    // An empty operand is dropped, so its coordinates can't stretch the result.
    if (IsRectEmpty(a))
        *dst = *b;
    else if (IsRectEmpty(b))
        *dst = *a;
    else
        *dst = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom)};
    return TRUE;
}

// a less b when b covers a whole side of a; otherwise a itself.
BOOL SubtractRect(RECT* dst, const RECT* a, const RECT* b)
{
    RECT r = *a;
    RECT cut;
    if (IntersectRect(&cut, a, b)) {
        // With a {0, 0, 10, 10} and b {0, 0, 10, 4}, cut spans the width at the top, so r.top
        // becomes 4. If b covers all of a, that same branch leaves r empty.
        bool spansX = cut.left == a->left && cut.right == a->right;
        bool spansY = cut.top == a->top && cut.bottom == a->bottom;
        if (spansX && cut.top == a->top)
            r.top = cut.bottom;
        else if (spansX && cut.bottom == a->bottom)
            r.bottom = cut.top;
        else if (spansY && cut.left == a->left)
            r.left = cut.right;
        else if (spansY && cut.right == a->right)
            r.right = cut.left;
    }
    if (IsRectEmpty(&r)) r = {0, 0, 0, 0};
    *dst = r;
    return !IsRectEmpty(&r);
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
