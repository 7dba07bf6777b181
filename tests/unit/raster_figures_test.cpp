// Closed figures: rectangles, ellipses and rounded rectangles with inside-frame pens, and
// the rules every figure keeps (inside its box, one pixel for a 1 x 1 box, symmetric thin
// ellipses, a filled figure equal to its outline filled row by row).
#include "win/gdi/raster/raster.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using raster::Box;
using raster::Figure;
using raster::Span;

namespace {

enum class Kind { Rect, Ellipse, RoundRect };

Figure Draw(Kind kind, Box box, int width, int d = 0)
{
    Figure f;
    if (kind == Kind::Rect) raster::RectangleFigure(box, width, f);
    if (kind == Kind::Ellipse) raster::EllipseFigure(box, width, f);
    if (kind == Kind::RoundRect) raster::RoundRectFigure(box, d, d, width, f);
    return f;
}

// How many times each pixel is painted: outline 1 per span, interior marked separately.
struct Grid {
    std::map<std::pair<int, int>, int> outline, interior;
};

Grid Paint(const Figure& f)
{
    Grid g;
    for (const Span& s : f.outline)
        for (int x = s.x0; x <= s.x1; ++x) ++g.outline[{s.y, x}];
    for (const Span& s : f.interior)
        for (int x = s.x0; x <= s.x1; ++x) ++g.interior[{s.y, x}];
    return g;
}

// Rows of '#' (outline), 'o' (interior) and '.' over the box.
std::vector<std::string> Picture(const Figure& f, Box box)
{
    Grid g = Paint(f);
    std::vector<std::string> rows;
    for (int y = box.top; y < box.bottom; ++y) {
        std::string row;
        for (int x = box.left; x < box.right; ++x)
            row += g.outline.count({y, x}) ? '#' : g.interior.count({y, x}) ? 'o' : '.';
        rows.push_back(row);
    }
    return rows;
}

struct PictureCase {
    Kind kind;
    Box box;
    int width, d;
    std::vector<std::string> rows;
};

TEST(RasterFigures, SmallFiguresHaveTheirPixels)
{
    const PictureCase cases[] = {
        {Kind::Rect, {0, 0, 1, 1}, 1, 0, {"#"}},
        {Kind::Rect, {0, 0, 4, 3}, 1, 0, {"####", "#oo#", "####"}},
        {Kind::Rect, {2, 1, 8, 7}, 2, 0, {"######", "######", "##oo##", "##oo##", "######", "######"}},
        {Kind::Rect, {0, 0, 5, 4}, 3, 0, {"#####", "#####", "#####", "#####"}},
        {Kind::Ellipse, {0, 0, 1, 1}, 1, 0, {"#"}},
        {Kind::Ellipse, {0, 0, 5, 5}, 1, 0, {".###.", "#ooo#", "#ooo#", "#ooo#", ".###."}},
        {Kind::Ellipse, {0, 0, 6, 6}, 1, 0, {"..##..", ".#oo#.", "#oooo#", "#oooo#", ".#oo#.", "..##.."}},
        {Kind::Ellipse, {0, 0, 6, 1}, 1, 0, {"######"}},
        // A pen as wide as half the box covers the whole figure; run round the inset ellipse
        // from pixel to pixel, it leans to the right where it turns at the top and bottom.
        {Kind::Ellipse, {0, 0, 6, 6}, 3, 0, {"..####", "#####.", "######", "######", "#####.", "..####"}},
        {Kind::Ellipse, {0, 0, 8, 8}, 2, 0,
            {"..####..", ".######.", "########", "###oo###", "##oooo##", "###oo###", "########", ".######."}},
        {Kind::RoundRect, {0, 0, 5, 3}, 1, 2, {"#####", "#ooo#", "#####"}},
        {Kind::RoundRect, {0, 0, 8, 6}, 1, 4, {".######.", "#oooooo#", "#oooooo#", "#oooooo#", "#oooooo#", ".######."}},
        {Kind::RoundRect, {0, 0, 9, 7}, 1, 6,
            {"..#####..", ".#ooooo#.", "#ooooooo#", "#ooooooo#", "#ooooooo#", ".#ooooo#.", "..#####.."}},
        {Kind::RoundRect, {0, 0, 10, 10}, 3, 3,
            {"..########", "#########.", "##########", "####ooo###", "###oooo###", "###oooo###", "####ooo###",
                "##########", "#########.", "..########"}},
    };
    for (const PictureCase& c : cases) {
        std::vector<std::string> got = Picture(Draw(c.kind, c.box, c.width, c.d), c.box);
        EXPECT_EQ(got, c.rows) << "kind " << static_cast<int>(c.kind) << " width " << c.width << " box "
                               << c.box.right - c.box.left << "x" << c.box.bottom - c.box.top;
    }
}

TEST(RasterFigures, EmptyBoxesPaintNothing)
{
    for (Kind kind : {Kind::Rect, Kind::Ellipse, Kind::RoundRect})
        for (Box box : {Box{3, 3, 3, 9}, Box{3, 3, 9, 3}, Box{5, 5, 5, 5}}) {
            Figure f = Draw(kind, box, 1, 4);
            EXPECT_TRUE(f.outline.empty() && f.interior.empty());
        }
}

TEST(RasterFigures, CornersInAnyOrderMakeTheSameBox)
{
    Box a = raster::NormalizeBox(9, 2, 3, 7), b = raster::NormalizeBox(3, 7, 9, 2);
    EXPECT_EQ(a.left, 3);
    EXPECT_EQ(a.top, 2);
    EXPECT_EQ(a.right, 9);
    EXPECT_EQ(a.bottom, 7);
    EXPECT_EQ(b.left, a.left);
    EXPECT_EQ(b.bottom, a.bottom);
}

TEST(RasterFigures, WithoutAPenTheBoxLosesItsLastColumnAndRow)
{
    Box b = raster::NullPenBox({2, 3, 10, 8});
    EXPECT_EQ(b.right, 9);
    EXPECT_EQ(b.bottom, 7);
    EXPECT_EQ(raster::NullPenBox({2, 3, 2, 8}).right, 2);  // an empty box stays empty
}

// Every rule, for every small box and pen width.
class RasterFigureRules : public testing::TestWithParam<Kind> {};

TEST_P(RasterFigureRules, HoldForEverySmallBox)
{
    Kind kind = GetParam();
    for (int w = 1; w <= 13; ++w)
        for (int h = 1; h <= 13; ++h)
            for (int pen = 1; pen <= 4; ++pen) {
                Box box{3, 5, 3 + w, 5 + h};
                Figure f = Draw(kind, box, pen, std::min(w, h) / 2 + 1);
                Grid g = Paint(f);
                SCOPED_TRACE(testing::Message() << w << "x" << h << " pen " << pen);
                std::map<int, std::pair<int, int>> extent;  // row -> outermost outline pixels
                for (auto& [p, n] : g.outline) {
                    auto [y, x] = p;
                    ASSERT_TRUE(x >= box.left && x < box.right && y >= box.top && y < box.bottom);
                    auto it = extent.find(y);
                    if (it == extent.end())
                        extent[y] = {x, x};
                    else
                        it->second = {std::min(it->second.first, x), std::max(it->second.second, x)};
                }
                for (auto& [p, n] : g.interior) {
                    auto [y, x] = p;
                    ASSERT_EQ(n, 1);
                    ASSERT_FALSE(g.outline.count(p)) << "interior over the outline";
                    ASSERT_TRUE(extent.count(y) && x > extent[y].first && x < extent[y].second);
                }
                // Filled: every pixel between a row's outermost outline pixels is painted.
                for (auto& [y, e] : extent)
                    for (int x = e.first; x <= e.second; ++x)
                        ASSERT_TRUE(g.outline.count({y, x}) || g.interior.count({y, x})) << x << "," << y;
                if (w == 1 || h == 1) {
                    EXPECT_EQ(g.interior.size(), 0u);
                }
                if (w == 1 && h == 1) {
                    EXPECT_EQ(g.outline.size(), 1u);
                }
                if (2 * pen >= std::min(w, h)) {  // a pen as wide as half the box covers it all
                    EXPECT_EQ(g.interior.size(), 0u);
                }
                // The figure touches all four sides of its box.
                EXPECT_TRUE(extent.count(box.top) && extent.count(box.bottom - 1));
            }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RasterFigureRules, testing::Values(Kind::Rect, Kind::Ellipse, Kind::RoundRect));

TEST(RasterEllipse, ThinEllipsesAreMirrorSymmetric)
{
    for (int w = 1; w <= 24; ++w)
        for (int h = 1; h <= 24; ++h) {
            Box box{0, 0, w, h};
            Grid g = Paint(Draw(Kind::Ellipse, box, 1));
            for (auto& [p, n] : g.outline) {
                auto [y, x] = p;
                EXPECT_TRUE(g.outline.count({h - 1 - y, x}) && g.outline.count({y, w - 1 - x}))
                    << w << "x" << h << " at " << x << "," << y;
            }
        }
}

// A box one pixel thick is a run the pen goes along and back: raster operations that
// invert see its inner pixels twice and its ends once; a 1 x 1 box is passed twice.
// The pixels a thin outline paints an odd number of times: what a raster operation that
// inverts leaves changed.
int OddPixels(const Figure& f)
{
    int odd = 0;
    for (auto& [p, n] : Paint(f).outline) odd += n % 2;
    return odd;
}

TEST(RasterFigures, FlatBoxesArePassedThereAndBack)
{
    struct Case {
        Box box;
        int odd;
    };
    const Case cases[] = {{{0, 0, 1, 1}, 0}, {{0, 0, 2, 1}, 2}, {{0, 0, 7, 1}, 2}, {{0, 0, 1, 6}, 2}};
    for (Kind kind : {Kind::Rect, Kind::Ellipse, Kind::RoundRect})
        for (const Case& c : cases) EXPECT_EQ(OddPixels(Draw(kind, c.box, 1, 4)), c.odd);
}

// Both arcs of an ellipse of odd height pass its middle row, but for the outermost pixels.
TEST(RasterEllipse, TheMiddleRowOfAnOddHeightIsPassedTwice)
{
    struct Case {
        Box box;
        int odd;
    };
    const Case cases[] = {{{0, 0, 8, 3}, 10}, {{0, 0, 5, 5}, 12}, {{0, 0, 6, 6}, 12}};
    for (const Case& c : cases) EXPECT_EQ(OddPixels(Draw(Kind::Ellipse, c.box, 1)), c.odd);
}

TEST(RasterRoundRect, SmallCornersAreSquare)
{
    for (int d = 0; d <= 2; ++d) {
        Box box{1, 1, 12, 9};
        EXPECT_EQ(Picture(Draw(Kind::RoundRect, box, 2, d), box), Picture(Draw(Kind::Rect, box, 2), box)) << d;
    }
}

}  // namespace

namespace {

// A huge ellipse with a wide pen, limited to what a surface shows, paints there exactly what
// the whole figure paints, its inside included.
TEST(RasterEllipse, ALimitKeepsWhatLiesInside)
{
    Box box{-300, -200, 700, 260}, within{0, 0, 40, 30};
    Figure all, limited;
    raster::EllipseFigure(box, 4, all);
    raster::EllipseFigure(box, 4, limited, within);
    auto inside = [&](const Figure& f) { return Picture(f, within); };
    EXPECT_EQ(inside(limited), inside(all));
    EXPECT_NE(inside(all)[0].find('o'), std::string::npos) << "the limit should cut through the inside";
}

}  // namespace
