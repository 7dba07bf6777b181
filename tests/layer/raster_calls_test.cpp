// The figure calls through a memory context: the current position, pens (style, width,
// colour), brushes, raster operations and the box rules, read back pixel by pixel.
#include "win/gdi/gdi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const COLORREF kPaper = RGB(255, 255, 255), kInk = RGB(0, 0, 255), kFill = RGB(0, 255, 0), kBack = RGB(255, 0, 0);

// A small colour canvas, white, with a context over it; `Rows` reads it back as one
// character per pixel: '.' paper, '#' ink, 'o' fill, 'b' background colour, '?' other.
struct Canvas {
    static const int kSide = 12;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(kSide, kSide, 1, 24, nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, (HGDIOBJ)bitmap);
    HGDIOBJ oldPen = nullptr, oldBrush = nullptr;
    std::vector<HGDIOBJ> made;

    Canvas()
    {
        RECT all{0, 0, kSide, kSide};
        FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    }
    ~Canvas()
    {
        if (oldPen) SelectObject(dc, oldPen);
        if (oldBrush) SelectObject(dc, oldBrush);
        SelectObject(dc, oldBitmap);
        for (HGDIOBJ o : made) DeleteObject(o);
        DeleteDC(dc);
        DeleteObject((HGDIOBJ)bitmap);
    }
    void Pen(int style, int width, COLORREF color)
    {
        HGDIOBJ pen = (HGDIOBJ)CreatePen(style, width, color);
        made.push_back(pen);
        HGDIOBJ old = SelectObject(dc, pen);
        if (!oldPen) oldPen = old;
    }
    void Brush(HGDIOBJ brush)
    {
        HGDIOBJ old = SelectObject(dc, brush);
        if (!oldBrush) oldBrush = old;
    }
    void SolidBrush(COLORREF color)
    {
        HGDIOBJ brush = (HGDIOBJ)CreateSolidBrush(color);
        made.push_back(brush);
        Brush(brush);
    }
    std::vector<std::string> Rows(int rows = kSide, int columns = kSide)
    {
        std::vector<std::string> out;
        for (int y = 0; y < rows; ++y) {
            std::string row;
            for (int x = 0; x < columns; ++x) {
                COLORREF c = GetPixel(dc, x, y);
                row += c == kPaper ? '.' : c == kInk ? '#' : c == kFill ? 'o' : c == kBack ? 'b' : '?';
            }
            out.push_back(row);
        }
        return out;
    }
};

TEST(RasterCalls, MoveToAnswersTheOldPositionPacked)
{
    Canvas c;
    EXPECT_EQ(MoveTo(c.dc, 5, 7), 0u);
    EXPECT_EQ(MoveTo(c.dc, -3, 2), static_cast<DWORD>(MAKELONG(5, 7)));
    DWORD old = MoveTo(c.dc, 0, 0);
    EXPECT_EQ(static_cast<SHORT>(LOWORD(old)), -3);
    EXPECT_EQ(static_cast<SHORT>(HIWORD(old)), 2);
    EXPECT_EQ(MoveTo(nullptr, 1, 1), 0u);
}

TEST(RasterCalls, LineToMovesThePositionAndPolylineDoesNot)
{
    Canvas c;
    c.Pen(PS_SOLID, 1, kInk);
    MoveTo(c.dc, 1, 1);
    EXPECT_TRUE(LineTo(c.dc, 4, 1));
    EXPECT_EQ(GetCurrentPosition(c.dc), static_cast<DWORD>(MAKELONG(4, 1)));
    POINT points[] = {{0, 5}, {3, 5}, {3, 8}};
    EXPECT_TRUE(Polyline(c.dc, points, 3));
    EXPECT_EQ(GetCurrentPosition(c.dc), static_cast<DWORD>(MAKELONG(4, 1)));
    EXPECT_FALSE(Polyline(c.dc, points, 1));
    EXPECT_FALSE(LineTo(nullptr, 2, 2));
    std::vector<std::string> want = {
        "........", ".###....", "........", "........", "........", "####....", "...#....", "...#....", "........"};
    EXPECT_EQ(c.Rows(9, 8), want);
}

TEST(RasterCalls, ANullPenDrawsNoLineButMoves)
{
    Canvas c;
    c.Pen(PS_NULL, 1, kInk);
    MoveTo(c.dc, 0, 0);
    LineTo(c.dc, 11, 0);
    EXPECT_EQ(c.Rows(1)[0], "............");
    EXPECT_EQ(GetCurrentPosition(c.dc), static_cast<DWORD>(MAKELONG(11, 0)));
}

// Three on, three off, counted on through the vertices of a polyline and from one LineTo
// to the next; MoveTo starts a new count.
TEST(RasterCalls, TheDottedPenCountsOnAcrossCalls)
{
    Canvas c;
    SetBkMode(c.dc, TRANSPARENT);
    c.Pen(PS_DOT, 1, kInk);
    MoveTo(c.dc, 0, 0);
    LineTo(c.dc, 4, 0);
    LineTo(c.dc, 11, 0);
    POINT points[] = {{0, 2}, {4, 2}, {11, 2}};
    Polyline(c.dc, points, 3);
    MoveTo(c.dc, 0, 0);
    MoveTo(c.dc, 0, 4);
    LineTo(c.dc, 11, 4);
    std::vector<std::string> rows = c.Rows(5);
    EXPECT_EQ(rows[0], "###...###...");
    EXPECT_EQ(rows[2], "###...###...");
    EXPECT_EQ(rows[4], "###...###...");
}

TEST(RasterCalls, AnOpaqueDottedPenFillsItsGapsWithTheBackground)
{
    Canvas c;
    SetBkColor(c.dc, kBack);
    c.Pen(PS_DOT, 1, kInk);
    MoveTo(c.dc, 0, 0);
    LineTo(c.dc, 8, 0);
    EXPECT_EQ(c.Rows(1)[0], "###bbb##....");
}

struct BoxCase {
    const char* name;
    int style, width;
    bool nullBrush;
    std::vector<std::string> rows;  // over the 8 x 6 area from (0, 0)
};

TEST(RasterCalls, RectanglesTakeThePenForTheFrameAndTheBrushInside)
{
    const BoxCase cases[] = {
        {"inside frame", PS_INSIDEFRAME, 2, false,
            {"........", ".######.", ".######.", ".##oo##.", ".######.", ".######."}},
        {"null brush", PS_INSIDEFRAME, 1, true,
            {"........", ".######.", ".#....#.", ".#....#.", ".#....#.", ".######."}},
        {"null pen", PS_NULL, 1, false, {"........", ".ooooo..", ".ooooo..", ".ooooo..", ".ooooo..", "........"}},
        {"wide solid pen, centred on the frame", PS_SOLID, 3, false,
            {"########", "########", "########", "###oo###", "########", "########"}},
    };
    for (const BoxCase& k : cases) {
        Canvas c;
        c.Pen(k.style, k.width, kInk);
        if (k.nullBrush)
            c.Brush(GetStockObject(NULL_BRUSH));
        else
            c.SolidBrush(kFill);
        EXPECT_TRUE(Rectangle(c.dc, 7, 6, 1, 1)) << k.name;  // corners in any order
        std::vector<std::string> rows = c.Rows(6, 8);
        EXPECT_EQ(rows, k.rows) << k.name;
    }
}

TEST(RasterCalls, EllipsesAndRoundRectsKeepInsideTheirBox)
{
    for (int figure = 0; figure < 2; ++figure) {
        Canvas c;
        c.Pen(PS_INSIDEFRAME, 3, kInk);
        c.SolidBrush(kFill);
        if (figure == 0)
            Ellipse(c.dc, 2, 2, 10, 9);
        else
            RoundRect(c.dc, 2, 2, 10, 9, 4, 4);
        std::vector<std::string> rows = c.Rows();
        for (int y = 0; y < Canvas::kSide; ++y)
            for (int x = 0; x < Canvas::kSide; ++x)
                if (x < 2 || x >= 10 || y < 2 || y >= 9) {
                    EXPECT_EQ(rows[y][x], '.') << figure << " at " << x << "," << y;
                }
        EXPECT_EQ(rows[5][2], '#');
        EXPECT_EQ(rows[5][6], 'o');
    }
}

// A preview drawn twice with R2_NOTXORPEN leaves the picture as it was.
TEST(RasterCalls, InvertedFiguresDrawnTwiceRestoreThePicture)
{
    Canvas c;
    SetROP2(c.dc, R2_NOTXORPEN);
    std::vector<std::string> before = c.Rows();
    Ellipse(c.dc, 1, 1, 11, 8);
    std::vector<std::string> once = c.Rows();
    EXPECT_NE(once, before);
    EXPECT_EQ(once[5][6], '.') << "the default white brush leaves the inside";
    Ellipse(c.dc, 1, 1, 11, 8);
    RoundRect(c.dc, 0, 0, 12, 12, 5, 5);
    RoundRect(c.dc, 0, 0, 12, 12, 5, 5);
    EXPECT_EQ(c.Rows(), before);
}

TEST(RasterCalls, BadHandlesDrawNothing)
{
    EXPECT_FALSE(Rectangle(nullptr, 0, 0, 4, 4));
    EXPECT_FALSE(Ellipse(nullptr, 0, 0, 4, 4));
    EXPECT_FALSE(RoundRect(nullptr, 0, 0, 4, 4, 2, 2));
    POINT p[2] = {{0, 0}, {1, 1}};
    EXPECT_FALSE(Polyline(nullptr, p, 2));
}

}  // namespace

namespace {

// A dotted rectangle counts its dots round the frame from the top-left corner, clockwise.
TEST(RasterCalls, ADottedRectangleCountsRoundItsFrame)
{
    Canvas c;
    SetBkMode(c.dc, TRANSPARENT);
    c.Pen(PS_DOT, 1, kInk);
    c.Brush(GetStockObject(NULL_BRUSH));
    Rectangle(c.dc, 0, 0, 8, 4);
    Rectangle(c.dc, 10, 10, 11, 11);  // a 1 x 1 box is its one pixel
    std::vector<std::string> want = {"###...##", "#......#", "#.......", "...###.."};
    EXPECT_EQ(c.Rows(4, 8), want);
    EXPECT_EQ(c.Rows(11, 11)[10].substr(10), "#");
}

}  // namespace

namespace {

// A thin styled pen runs round an ellipse or a rounded rectangle pixel by pixel, clockwise
// from the middle of the top: opaque, its gaps take the background colour, so that together
// they make the solid outline, and the dots are as many as the pattern gives for its length.
TEST(RasterCalls, DottedCurvesCountRoundTheirOutline)
{
    struct CurveCase {
        const char* name;
        bool ellipse;
        RECT box;
        int corner;
    };
    const CurveCase cases[] = {
        {"ellipse", true, {0, 0, 11, 9}, 0},
        {"flat ellipse", true, {1, 2, 11, 5}, 0},
        {"rounded rectangle", false, {0, 0, 12, 10}, 5},
        {"square corners", false, {1, 1, 9, 7}, 2},
    };
    for (const CurveCase& k : cases) {
        auto draw = [&](Canvas& c) {
            return k.ellipse ? Ellipse(c.dc, k.box.left, k.box.top, k.box.right, k.box.bottom)
                             : RoundRect(c.dc, k.box.left, k.box.top, k.box.right, k.box.bottom, k.corner, k.corner);
        };
        Canvas solid, dotted;
        solid.Pen(PS_SOLID, 1, kInk);
        solid.Brush(GetStockObject(NULL_BRUSH));
        ASSERT_TRUE(draw(solid));
        SetBkColor(dotted.dc, kBack);
        dotted.Pen(PS_DOT, 1, kInk);
        dotted.Brush(GetStockObject(NULL_BRUSH));
        ASSERT_TRUE(draw(dotted));
        std::vector<std::string> want = solid.Rows(), got = dotted.Rows();
        int length = 0, dots = 0;
        for (int y = 0; y < Canvas::kSide; ++y)
            for (int x = 0; x < Canvas::kSide; ++x) {
                char w = want[y][x], g = got[y][x];
                EXPECT_TRUE(w == '#' ? g == '#' || g == 'b' : g == '.') << k.name << " at " << x << "," << y;
                length += w == '#';
                dots += g == '#';
            }
        EXPECT_EQ(dots, length / 6 * 3 + std::min(length % 6, 3)) << k.name;
    }
}

TEST(RasterCalls, ADottedEllipseStartsAtTheMiddleOfItsTop)
{
    Canvas c;
    SetBkMode(c.dc, TRANSPARENT);
    c.Pen(PS_DOT, 1, kInk);
    c.SolidBrush(kFill);
    Ellipse(c.dc, 0, 0, 8, 6);
    std::vector<std::string> want = {"..#.##..", ".#oooo#.", "#oooooo.", ".oooooo.", "..oooo..", "...###.."};
    EXPECT_EQ(c.Rows(6, 8), want);
}

}  // namespace
