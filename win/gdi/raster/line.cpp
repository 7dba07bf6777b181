// Thin lines, exact to the half pixel, and wide lines: the band of the pen's width along
// the segment, sampled at whole pixels, capped by the pen's round tip.
#include "win/gdi/raster/ellipse_rows.h"

#include <algorithm>
#include <climits>
#include <cmath>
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

// The body of a wide line: the band of half the pen's width either side of the segment,
// between the perpendiculars through its ends, sampled at each pixel (an odd pen half a
// pixel to the left of it), in doubled coordinates so that the samples are whole numbers.
struct Band {
    int64_t x1, y1, dx, dy, len2, shift;
    __int128 reach2;  // (width * |d|)^2: the band's edge, squared

    bool Holds(int64_t x, int64_t y) const
    {
        int64_t px = 2 * (x - x1) - shift, py = 2 * (y - y1);
        int64_t along = dx * px + dy * py;
        if (along < 0 || along > 2 * len2) return false;
        __int128 cross = static_cast<__int128>(dx) * py - static_cast<__int128>(dy) * px;
        return cross > 0 ? cross * cross <= reach2 : cross * cross < reach2;
    }
};

void AppendBand(Point from, Point to, int width, Box within, std::vector<Span>& out)
{
    Band band{from.x, from.y, to.x - from.x, to.y - from.y, 0, width & 1, 0};
    band.len2 = band.dx * band.dx + band.dy * band.dy;
    band.reach2 = static_cast<__int128>(width) * width * band.len2;
    if (band.len2 == 0) return;
    // The band stops where the pen's tip does: as far beyond the ends' box as half the pen,
    // and for the narrow pens one pixel.
    int reach = std::max(1, width / 2);
    int top = std::max(std::min(from.y, to.y) - reach, within.top - reach);
    int bottom = std::min(std::max(from.y, to.y) + reach, within.bottom + reach);
    int left = std::max(std::min(from.x, to.x) - reach, within.left - reach);
    int right = std::min(std::max(from.x, to.x) + reach, within.right + reach);
    double slope = band.dy ? static_cast<double>(band.dx) / band.dy : 0;
    for (int y = top; y <= bottom; ++y) {
        // The band crosses row y near the segment's x there; look a pen's width around it.
        int x0 = left, x1 = right;
        if (band.dy && std::abs(band.dx) <= std::abs(band.dy)) {
            double cx = from.x + (y - from.y) * slope;
            double spread = width * std::sqrt(static_cast<double>(band.len2)) / std::abs(band.dy) + 2;
            x0 = std::max(left, static_cast<int>(std::floor(cx - spread)));
            x1 = std::min(right, static_cast<int>(std::ceil(cx + spread)));
        }
        int start = INT_MIN;
        for (int x = x0; x <= x1 + 1; ++x) {
            bool in = x <= x1 && band.Holds(x, y);
            if (in && start == INT_MIN) start = x;
            if (!in && start != INT_MIN) {
                out.push_back({y, start, x - 1});
                start = INT_MIN;
            }
        }
    }
}

}  // namespace

void AppendWideLine(Point from, Point to, int width, std::vector<Span>& out, Box within)
{
    std::vector<Span> spans;
    AppendBand(from, to, width, within, spans);
    int reach = width / 2 + 1;
    for (const Point& end : {from, to}) {
        if (end.y + reach < within.top || end.y - reach >= within.bottom || end.x + reach < within.left ||
            end.x - reach >= within.right)
            continue;  // this cap lies wholly beyond the limit
        for (const Span& t : PenTip(width)) spans.push_back({end.y + t.y, end.x + t.x0, end.x + t.x1});
    }
    MergeSpans(spans, out);
}

void StampPen(const std::vector<Span>& path, int width, std::vector<Span>& out, Box within)
{
    std::vector<Span> sorted;
    const std::vector<Span>* in = &path;
    if (!std::is_sorted(path.begin(), path.end(), RowOrder)) {
        sorted = path;
        std::sort(sorted.begin(), sorted.end(), RowOrder);
        in = &sorted;
    }
    // Each row of the tip moves the whole path by the same amount, so its stamps come out in
    // row order; the blocks are merged rather than sorted.
    std::vector<Span> tip = PenTip(width), stamps;
    stamps.reserve(in->size() * tip.size());
    int reach = width / 2 + 1;
    for (const Span& t : tip) {
        size_t block = stamps.size();
        for (const Span& s : *in) {
            if (s.y + reach < within.top || s.y - reach >= within.bottom) continue;
            // Off to a side, a span keeps one stand-in pixel there, so that the rows still
            // show where the figure's inside begins and ends.
            int lo = within.left - reach, hi = within.right + reach;
            int x0 = std::clamp(s.x0, lo, hi), x1 = std::clamp(s.x1, lo, hi);
            stamps.push_back({s.y + t.y, x0 + t.x0, x1 + t.x1});
        }
        std::inplace_merge(stamps.begin(), stamps.begin() + block, stamps.end(), RowOrder);
    }
    MergeSpans(stamps, out);
}

}  // namespace raster
