// Thin and wide lines.
#include "win/gdi/raster/raster.h"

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

// The pen's round tip as rows of half-widths, centred on the pixel it is stamped at.
struct Tip {
    int top;            // first row offset
    const int* left;    // per row, first column offset
    const int* right;   // per row, last column offset
    int rows;
};

const int kTip2Left[] = {0, 0}, kTip2Right[] = {1, 1};
const int kTip3Left[] = {0, -1, 0}, kTip3Right[] = {0, 1, 0};

Tip PenTip(int width)
{
    if (width == 2) return {0, kTip2Left, kTip2Right, 2};
    return {-1, kTip3Left, kTip3Right, 3};
}

}  // namespace

void AppendWideLine(Point from, Point to, int width, std::vector<Span>& out)
{
    std::vector<Point> path;
    AppendThinLine(from, to, path);
    path.push_back(to);
    Tip tip = PenTip(width);
    for (const Point& p : path)
        for (int i = 0; i < tip.rows; ++i)
            out.push_back({p.y + tip.top + i, p.x + tip.left[i], p.x + tip.right[i]});
}

}  // namespace raster
