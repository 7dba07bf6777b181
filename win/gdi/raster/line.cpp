// Thin lines, exact to the half pixel, and wide lines: a parallelogram of the pen's width
// along the segment with whole-pixel corners, capped by the pen's round tip on both ends.
#include "win/gdi/raster/ellipse_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace raster {

namespace {

int64_t FloorDiv(int64_t n, int64_t d)
{
    int64_t q = n / d;
    return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
}

// ceil(t * num / den - 1/2) for den != 0: the minor-axis offset of step t.
int MinorOffset(int64_t t, int64_t num, int64_t den)
{
    int64_t n = 2 * t * num - den, d = 2 * den;
    return static_cast<int>(-FloorDiv(-n, d));
}

}  // namespace

void AppendThinLine(Point from, Point to, std::vector<Point>& out)
{
    int dx = to.x - from.x, dy = to.y - from.y;
    if (dx == 0 && dy == 0) return;
    if (std::abs(dx) >= std::abs(dy)) {
        int step = dx > 0 ? 1 : -1;
        for (int t = 0; t != dx; t += step) out.push_back({from.x + t, from.y + MinorOffset(t, dy, dx)});
    } else {
        int step = dy > 0 ? 1 : -1;
        for (int t = 0; t != dy; t += step) out.push_back({from.x + MinorOffset(t, dx, dy), from.y + t});
    }
}

bool DotPainted(long k)
{
    long m = k % 6;
    return (m < 0 ? m + 6 : m) < 3;
}

// The round tip of a pen of width w stamped at a pixel: rows dy with columns x0 .. x1
// relative to it. An odd pen is centred on the pixel; an even one on its top-left corner,
// so a pen of 2 covers the pixel and its neighbours to the left and above. Measured in half
// pixels, a column dx of row dy is inside when ex^2 + ey^2 <= r^2.
std::vector<Span> PenTip(int w)
{
    std::vector<Span> rows;
    int64_t even = w % 2 == 0, k = w / 2, r = even ? w : w - 1;
    int64_t dx = k;  // the widest column still inside, shrinking as rows move off centre
    for (int64_t dy = 0; dy <= k; ++dy) {
        int64_t ey = 2 * dy + even;
        while (dx >= 0 && (2 * dx + even) * (2 * dx + even) + ey * ey > r * r) --dx;
        if (dx < 0) break;
        int x0 = static_cast<int>(-dx - even), x1 = static_cast<int>(dx);
        rows.push_back({static_cast<int>(dy), x0, x1});
        if (dy > 0 || even) rows.push_back({static_cast<int>(-dy - even), x0, x1});
    }
    return rows;
}

namespace {

bool RowOrder(const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; }

}  // namespace

void MergeSpans(std::vector<Span>& spans, std::vector<Span>& out)
{
    if (!std::is_sorted(spans.begin(), spans.end(), RowOrder)) std::sort(spans.begin(), spans.end(), RowOrder);
    for (const Span& s : spans) {
        if (!out.empty() && out.back().y == s.y && s.x0 <= out.back().x1 + 1)
            out.back().x1 = std::max(out.back().x1, s.x1);
        else
            out.push_back(s);
    }
}

namespace {

// The body of a wide line is a parallelogram along the segment, its two long sides moved off
// the segment by the pen's half width across it, n = (w / 2) (dy, -dx) / |d|, taken with
// n pointing right (or down, for a level line). The corners are whole pixels: the side n
// points to is rounded outward (away from zero), the other one to the nearest pixel, halves
// up. The parallelogram is filled as GDI fills polygons: a pixel whose point lies on a
// left or top edge is inside, one on a right or bottom edge is not.
//
// Rounding works on the exact value: with a = w |c| (c a component of the normal before
// scaling) and s = |d|^2, the component's size is a / (2 sqrt(s)).

// floor(sqrt(n)): Newton's iteration from a power of two at or above the root, which
// decreases to it and stops there.
unsigned __int128 FloorSqrt(unsigned __int128 n)
{
    if (n < 2) return n;
    uint64_t high = static_cast<uint64_t>(n >> 64), low = static_cast<uint64_t>(n);
    int bits = high != 0 ? 128 - __builtin_clzll(high) : 64 - __builtin_clzll(low);
    unsigned __int128 x = static_cast<unsigned __int128>(1) << ((bits + 1) / 2);
    for (;;) {
        unsigned __int128 y = (x + n / x) / 2;
        if (y >= x) return x;
        x = y;
    }
}

// The least m >= 0 with m^2 s >= a2 (s > 0, a2 >= 0): ceil(sqrt(ceil(a2 / s))), as m^2 is
// whole. In integers throughout, so the result does not hang on a rounded root.
int64_t LeastRootMultiple(__int128 a2, int64_t s)
{
    unsigned __int128 q = (static_cast<unsigned __int128>(a2) + s - 1) / static_cast<uint64_t>(s);
    unsigned __int128 m = FloorSqrt(q);
    if (m * m < q) ++m;
    return static_cast<int64_t>(m);
}

// The least k >= 0 with k >= a / (2 sqrt(s)), that is 4 k^2 s >= a^2.
int64_t CeilHalfRatio(int64_t a, int64_t s)
{
    __int128 a2 = static_cast<__int128>(a) * a;
    // 2k >= m, m the least with m^2 s >= a^2.
    int64_t k = (LeastRootMultiple(a2, s) + 1) / 2;
    while (k > 0 && 4 * static_cast<__int128>(k - 1) * (k - 1) * s >= a2) --k;
    while (4 * static_cast<__int128>(k) * k * s < a2) ++k;
    return k;
}

// The least k >= 0 with k >= a / (2 sqrt(s)) - 1/2, that is (2k + 1) sqrt(s) >= a.
int64_t CeilHalfRatioLessHalf(int64_t a, int64_t s)
{
    __int128 a2 = static_cast<__int128>(a) * a;
    // 2k + 1 >= m, m the least with m^2 s >= a^2.
    int64_t k = LeastRootMultiple(a2, s) / 2;
    while (k > 0 && static_cast<__int128>(2 * k - 1) * (2 * k - 1) * s >= a2) --k;
    while (static_cast<__int128>(2 * k + 1) * (2 * k + 1) * s < a2) ++k;
    return k;
}

// A component c of the unscaled normal, scaled to the pen's half width and rounded outward.
int64_t Outward(int64_t c, int width, int64_t s)
{
    int64_t k = CeilHalfRatio(width * std::abs(c), s);
    return c < 0 ? -k : k;
}

// The same component negated, rounded to the nearest pixel with halves going up.
int64_t NearestOpposite(int64_t c, int width, int64_t s)
{
    // With v = |c| w / (2 sqrt(s)) and k = ceil(v - 1/2): -v rounds to -k, and v to k, or to
    // k + 1 when v - 1/2 is whole.
    int64_t a = width * std::abs(c), k = CeilHalfRatioLessHalf(a, s);
    bool half = static_cast<__int128>(2 * k + 1) * (2 * k + 1) * s == static_cast<__int128>(a) * a;
    if (c > 0) return -k;     // -v
    return half ? k + 1 : k;  // +v
}

int64_t CeilDiv(int64_t n, int64_t d)
{
    if (d < 0) n = -n, d = -d;
    int64_t q = n / d;
    return (n % d != 0 && n > 0) ? q + 1 : q;
}

}  // namespace

BodyOffsets WideBodyOffsets(int dx, int dy, int width)
{
    int64_t s = static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy;
    if (s == 0) return {0, 0, 0, 0, width / 2 + 1};
    int64_t nx = dy, ny = -dx;
    if (nx < 0 || (nx == 0 && ny < 0)) nx = -nx, ny = -ny;
    return {static_cast<int>(Outward(nx, width, s)), static_cast<int>(Outward(ny, width, s)),
        static_cast<int>(NearestOpposite(nx, width, s)), static_cast<int>(NearestOpposite(ny, width, s)),
        width / 2 + 1};
}

void AppendWideBody(Point from, Point to, const BodyOffsets& body, Box within, std::vector<Span>& out)
{
    if (from.x == to.x && from.y == to.y) return;
    int64_t reach = body.reach;
    int64_t lo = static_cast<int64_t>(within.left) - reach, hi = static_cast<int64_t>(within.right) + reach;
    int64_t first = static_cast<int64_t>(within.top) - reach, last = static_cast<int64_t>(within.bottom) + reach;
    const int64_t px[4] = {
        int64_t{from.x} + body.ax, int64_t{to.x} + body.ax, int64_t{to.x} + body.bx, int64_t{from.x} + body.bx};
    const int64_t py[4] = {
        int64_t{from.y} + body.ay, int64_t{to.y} + body.ay, int64_t{to.y} + body.by, int64_t{from.y} + body.by};
    int64_t top = std::max(std::min({py[0], py[1], py[2], py[3]}), first);
    int64_t bottom = std::min(std::max({py[0], py[1], py[2], py[3]}), last);
    for (int64_t y = top; y < bottom; ++y) {
        // A convex figure: the row meets two edges (an edge holds its upper end, not its lower).
        int64_t xs[2];
        int found = 0;
        for (int i = 0; i < 4 && found < 2; ++i) {
            int64_t x0 = px[i], y0 = py[i], x1 = px[(i + 1) % 4], y1 = py[(i + 1) % 4];
            if (y0 == y1 || y < std::min(y0, y1) || y >= std::max(y0, y1)) continue;
            // ceil(x0 + (x1 - x0)(y - y0) / (y1 - y0)): the first pixel at or right of the edge.
            xs[found++] = x0 + CeilDiv((x1 - x0) * (y - y0), y1 - y0);
        }
        if (found < 2) continue;
        int64_t x0 = std::max(std::min(xs[0], xs[1]), lo), x1 = std::min(std::max(xs[0], xs[1]) - 1, hi);
        if (x0 <= x1) out.push_back({static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1)});
    }
}

void AppendWideLine(Point from, Point to, int width, std::vector<Span>& out, Box within)
{
    std::vector<Span> spans;
    int reach = width / 2 + 1;
    for (const Point& end : {from, to}) {
        if (end.y + reach < within.top || end.y - reach >= within.bottom || end.x + reach < within.left ||
            end.x - reach >= within.right)
            continue;  // this tip lies wholly beyond the limit
        for (const Span& t : PenTip(width)) spans.push_back({end.y + t.y, end.x + t.x0, end.x + t.x1});
    }
    AppendWideBody(from, to, WideBodyOffsets(to.x - from.x, to.y - from.y, width), within, spans);
    MergeSpans(spans, out);
}
}  // namespace raster
