// Thin and wide lines.
#include "win/gdi/raster/raster.h"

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
        for (int t = 0; t != dx; t += step)
            out.push_back({from.x + t, from.y + MinorOffset(t, dy, dx)});
    } else {
        int step = dy > 0 ? 1 : -1;
        for (int t = 0; t != dy; t += step)
            out.push_back({from.x + MinorOffset(t, dx, dy), from.y + t});
    }
}

bool DotPainted(long k)
{
    long m = k % 6;
    return (m < 0 ? m + 6 : m) < 3;
}

namespace {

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

}  // namespace

void MergeSpans(std::vector<Span>& spans, std::vector<Span>& out)
{
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
        return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
    });
    for (const Span& s : spans) {
        if (!out.empty() && out.back().y == s.y && s.x0 <= out.back().x1 + 1)
            out.back().x1 = std::max(out.back().x1, s.x1);
        else
            out.push_back(s);
    }
}

void AppendWideLine(Point from, Point to, int width, std::vector<Span>& out, Box within)
{
    std::vector<Point> path;
    AppendThinLine(from, to, path);
    path.push_back(to);
    std::vector<Span> spans;
    for (const Point& p : path) spans.push_back({p.y, p.x, p.x});
    StampPen(spans, width, out, within);
}

void StampPen(const std::vector<Span>& path, int width, std::vector<Span>& out, Box within)
{
    std::vector<Span> tip = PenTip(width), stamps;
    int reach = width / 2 + 1;
    for (const Span& s : path) {
        if (s.y + reach < within.top || s.y - reach >= within.bottom) continue;
        // Off to a side, a span keeps one stand-in pixel there, so that the rows still show
        // where the figure's inside begins and ends.
        int lo = within.left - reach, hi = within.right + reach;
        int x0 = std::clamp(s.x0, lo, hi), x1 = std::clamp(s.x1, lo, hi);
        for (const Span& t : tip) stamps.push_back({s.y + t.y, x0 + t.x0, x1 + t.x1});
    }
    MergeSpans(stamps, out);
}

}  // namespace raster
