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

}  // namespace raster

namespace raster {

namespace {

// The round tip of a pen of width w stamped at a pixel: rows dy with columns x0 .. x1
// relative to it. An odd pen is centred on the pixel; an even one on its top-left corner,
// so a pen of 2 covers the pixel and its neighbours to the left and above.
std::vector<Span> PenTip(int w)
{
    std::vector<Span> rows;
    int even = w % 2 == 0, k = w / 2;
    for (int dy = -k; dy <= k - even; ++dy) {
        int x0 = 1, x1 = 0;
        for (int dx = -k; dx <= k; ++dx) {
            int ex = 2 * dx + even, ey = 2 * dy + even, r = even ? w : w - 1;
            if (ex * ex + ey * ey > r * r) continue;
            if (x0 > x1) x0 = dx;
            x1 = dx;
        }
        if (x0 <= x1) rows.push_back({dy, x0, x1});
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

void AppendWideLine(Point from, Point to, int width, std::vector<Span>& out)
{
    std::vector<Point> path;
    AppendThinLine(from, to, path);
    path.push_back(to);
    std::vector<Span> spans;
    for (const Point& p : path) spans.push_back({p.y, p.x, p.x});
    StampPen(spans, width, out);
}

void StampPen(const std::vector<Span>& path, int width, std::vector<Span>& out)
{
    std::vector<Span> tip = PenTip(width), stamps;
    for (const Span& s : path)
        for (const Span& t : tip) stamps.push_back({s.y + t.y, s.x0 + t.x0, s.x1 + t.x1});
    MergeSpans(stamps, out);
}

}  // namespace raster
