// Thin lines, the dotted pen's pattern and wide lines.
#include "win/gdi/raster/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

using raster::Point;
using raster::Span;

namespace {

std::string Pixels(const std::vector<Point>& points)
{
    std::string out;
    for (const Point& p : points) out += (out.empty() ? "" : " ") + std::to_string(p.x) + "," + std::to_string(p.y);
    return out;
}

std::vector<Point> Thin(Point a, Point b)
{
    std::vector<Point> out;
    raster::AppendThinLine(a, b, out);
    return out;
}

struct LineCase {
    Point from, to;
    const char* pixels;  // in drawing order
};

TEST(RasterThinLine, PaintsFromTheStartAndOmitsTheEnd)
{
    const LineCase cases[] = {
        {{0, 0}, {0, 0}, ""},
        {{0, 0}, {1, 0}, "0,0"},
        {{0, 0}, {4, 0}, "0,0 1,0 2,0 3,0"},
        {{4, 0}, {0, 0}, "4,0 3,0 2,0 1,0"},
        {{0, 0}, {0, -3}, "0,0 0,-1 0,-2"},
        {{0, 0}, {3, 3}, "0,0 1,1 2,2"},
        {{0, 0}, {3, 1}, "0,0 1,0 2,1"},  // y = 1/3, 2/3 round to 0 and 1
        {{0, 0}, {2, 1}, "0,0 1,0"},      // y = 1/2 exactly: the half goes up
        {{2, 1}, {0, 0}, "2,1 1,0"},      // and the same pixel from the other end
        {{0, 0}, {1, 2}, "0,0 0,1"},      // x = 1/2 exactly: the half goes left
        {{0, 0}, {5, 2}, "0,0 1,0 2,1 3,1 4,2"},
        {{0, 0}, {-5, -2}, "0,0 -1,0 -2,-1 -3,-1 -4,-2"},
        {{10, 10}, {7, 12}, "10,10 9,11 8,11"},
    };
    for (const LineCase& c : cases) EXPECT_EQ(Pixels(Thin(c.from, c.to)), c.pixels) << Pixels({c.from, c.to});
}

// The pixels of a line do not depend on its direction, except for the omitted end.
TEST(RasterThinLine, IsTheSameBothWaysButForTheEnds)
{
    for (int dx = -9; dx <= 9; ++dx)
        for (int dy = -9; dy <= 9; ++dy) {
            Point a{3, 4}, b{3 + dx, 4 + dy};
            std::vector<Point> forward = Thin(a, b), backward = Thin(b, a);
            ASSERT_EQ(forward.size(), static_cast<size_t>(std::max(std::abs(dx), std::abs(dy))));
            if (forward.empty()) continue;
            forward.push_back(b);
            backward.push_back(a);
            std::set<std::pair<int, int>> f, g;
            for (const Point& p : forward) f.insert({p.x, p.y});
            for (const Point& p : backward) g.insert({p.x, p.y});
            EXPECT_EQ(f, g) << dx << "," << dy;
        }
}

TEST(RasterThinLine, HugeCoordinatesDoNotOverflow)
{
    std::vector<Point> out = Thin({-32768, -32768}, {32767, 32766});
    ASSERT_EQ(out.size(), 65535u);
    EXPECT_EQ(out.back().x, 32766);
    EXPECT_EQ(out.back().y, 32765);
}

TEST(RasterDotPen, PaintsThreeAndSkipsThree)
{
    std::string pattern;
    for (long k = 0; k < 14; ++k) pattern += raster::DotPainted(k) ? '#' : '.';
    EXPECT_EQ(pattern, "###...###...##");
}

std::set<std::pair<int, int>> Cover(const std::vector<Span>& spans)
{
    std::set<std::pair<int, int>> out;
    for (const Span& s : spans)
        for (int x = s.x0; x <= s.x1; ++x) out.insert({x, s.y});
    return out;
}

struct DotCase {
    int width;
    std::set<std::pair<int, int>> pixels;
};

TEST(RasterWideLine, AZeroLengthLineIsTheRoundPensDot)
{
    const DotCase cases[] = {
        {2, {{4, 4}, {3, 4}, {4, 3}, {3, 3}}},
        {3, {{4, 4}, {3, 4}, {5, 4}, {4, 3}, {4, 5}}},
    };
    for (const DotCase& c : cases) {
        std::vector<Span> spans;
        raster::AppendWideLine({4, 4}, {4, 4}, c.width, spans);
        EXPECT_EQ(Cover(spans), c.pixels) << "width " << c.width;
    }
}

// Both ends are painted, nothing lies more than one pixel beyond the ends' box, and each
// pixel is painted once (the spans are disjoint).
TEST(RasterWideLine, PaintsBothEndsWithinOnePixelOfTheirBox)
{
    for (int width = 2; width <= 3; ++width)
        for (int dx = -6; dx <= 6; ++dx)
            for (int dy = -6; dy <= 6; ++dy) {
                Point a{10, 10}, b{10 + dx, 10 + dy};
                std::vector<Span> spans;
                raster::AppendWideLine(a, b, width, spans);
                std::set<std::pair<int, int>> cover = Cover(spans);
                size_t count = 0;
                for (const Span& s : spans) count += s.x1 - s.x0 + 1;
                ASSERT_EQ(count, cover.size()) << "overlapping spans";
                EXPECT_TRUE(cover.count({a.x, a.y}) && cover.count({b.x, b.y})) << dx << "," << dy;
                for (auto [x, y] : cover) {
                    EXPECT_GE(x, std::min(a.x, b.x) - 1);
                    EXPECT_LE(x, std::max(a.x, b.x) + 1);
                    EXPECT_GE(y, std::min(a.y, b.y) - 1);
                    EXPECT_LE(y, std::max(a.y, b.y) + 1);
                }
            }
}

}  // namespace

namespace {

// The round tip is w pixels across and w high, symmetric about its centre: the pixel for
// an odd width, the pixel's top-left corner for an even one.
TEST(RasterWideLine, TheTipIsRoundAndAsWideAsThePen)
{
    for (int width = 2; width <= 9; ++width) {
        std::vector<Span> spans;
        raster::AppendWideLine({0, 0}, {0, 0}, width, spans);
        std::set<std::pair<int, int>> cover = Cover(spans);
        int even = width % 2 == 0, minY = 1 << 20, maxY = -(1 << 20), minX = minY, maxX = maxY;
        for (auto [x, y] : cover) {
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
            EXPECT_TRUE(cover.count({-x - even, y}) && cover.count({x, -y - even}) && cover.count({y, x}))
                << "width " << width << " at " << x << "," << y;
        }
        EXPECT_EQ(maxX - minX + 1, width);
        EXPECT_EQ(maxY - minY + 1, width);
    }
}

// Leaving out what lies beyond a limit changes nothing inside it.
TEST(RasterWideLine, ALimitKeepsWhatLiesInside)
{
    raster::Box within{10, 10, 30, 25};
    std::vector<Span> all, limited;
    raster::AppendWideLine({-500, 3}, {900, 40}, 5, all);
    raster::AppendWideLine({-500, 3}, {900, 40}, 5, limited, within);
    auto inside = [&](const std::vector<Span>& spans) {
        std::set<std::pair<int, int>> out;
        for (auto p : Cover(spans))
            if (p.first >= within.left && p.first < within.right && p.second >= within.top && p.second < within.bottom)
                out.insert(p);
        return out;
    };
    EXPECT_FALSE(inside(all).empty());
    EXPECT_EQ(inside(limited), inside(all));
    for (const Span& s : limited) {  // and what lies far beyond is left out
        EXPECT_GE(s.y, within.top - 5);
        EXPECT_LT(s.y, within.bottom + 5);
        EXPECT_GE(s.x0, within.left - 10);
        EXPECT_LT(s.x1, within.right + 10);
    }
}

}  // namespace

namespace {

struct WideCase {
    int width;
    Point a, b;
    int left, top;  // where the picture starts
    std::vector<std::string> rows;
};

// The body is a parallelogram with whole-pixel corners, the side the right-pointing normal
// takes rounded outward and the other to the nearest pixel, filled with the left and top
// edges in; the round tips cap it. It leans right where the rounding does, and it is the
// same drawn either way.
TEST(RasterWideLine, TheBodyHasWholePixelCorners)
{
    const WideCase cases[] = {
        {3, {2, 2}, {7, 3}, 0, 0, {"..........", "..######..", ".#######..", "..#######.", ".......#..", ".........."}},
        {3, {14, 5}, {12, 10}, 10, 4,
            {"....#..", "...###.", "...###.", "..####.", "..####.", ".####..", ".####..", "..#...."}},
        {2, {12, 5}, {19, 12}, 10, 4,
            {".##........", ".###.......", ".####......", "..####.....", "...####....", "....####...", ".....####..",
                "......####.", ".......###."}},
    };
    for (const WideCase& c : cases)
        for (bool reversed : {false, true}) {
            std::vector<Span> spans;
            raster::AppendWideLine(reversed ? c.b : c.a, reversed ? c.a : c.b, c.width, spans);
            std::set<std::pair<int, int>> cover = Cover(spans);
            std::vector<std::string> got;
            for (int y = c.top; y < c.top + static_cast<int>(c.rows.size()); ++y) {
                std::string row;
                for (int x = c.left; x < c.left + static_cast<int>(c.rows[0].size()); ++x)
                    row += cover.count({x, y}) ? '#' : '.';
                got.push_back(row);
            }
            EXPECT_EQ(got, c.rows) << "width " << c.width << " from " << c.a.x << "," << c.a.y
                                   << (reversed ? " reversed" : "");
        }
}

}  // namespace
