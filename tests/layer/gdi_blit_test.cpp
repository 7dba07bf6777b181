// Blits: the monochrome and colour conversions, the ternary raster operations, stretching in
// each mode, mirroring, and the rectangle calls built on PatBlt.
#include "win/gdi/device_context.h"
#include "win/host/headless/headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "tests/support/memory_dc.h"

namespace {

// The shared memory context, with pictures drawn and read one character per pixel.
struct PictureDc : MemoryDc {
    using MemoryDc::MemoryDc;
    // One character per pixel: '#' white, '.' black (monochrome), or a colour by letter.
    void Draw(const std::vector<std::string>& rows, const std::vector<COLORREF>& palette = {0, 0xFFFFFF})
    {
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x) {
                char c = rows[y][x];
                COLORREF col = c == '#' ? 0xFFFFFF : c == '.' ? 0 : palette[c - 'a'];
                SetPixel(dc, (int)x, (int)y, col);
            }
    }
    std::string Row(int y, int w) const
    {
        std::string s;
        for (int x = 0; x < w; ++x) s += GetPixel(dc, x, y) ? '#' : '.';
        return s;
    }
};

TEST(GdiBlit, MonochromeOntoColourTakesTheDestinationsTextAndBackground)
{
    PictureDc mono(4, 1, 1), colour(4, 1, 24);
    mono.Draw({"#..#"});
    SetTextColor(colour.dc, RGB(10, 20, 30));
    SetBkColor(colour.dc, RGB(200, 100, 50));
    ASSERT_TRUE(BitBlt(colour.dc, 0, 0, 4, 1, mono.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(colour.dc, 0, 0), RGB(200, 100, 50)) << "1 bits: background";
    EXPECT_EQ(GetPixel(colour.dc, 1, 0), RGB(10, 20, 30)) << "0 bits: text colour";
    ASSERT_TRUE(BitBlt(colour.dc, 0, 0, 4, 1, mono.dc, 0, 0, NOTSRCCOPY));
    EXPECT_EQ(GetPixel(colour.dc, 0, 0), RGB(200, 100, 50) ^ 0xFFFFFF);
}

TEST(GdiBlit, ColourOntoMonochromeMarksTheSourcesBackground)
{
    PictureDc colour(4, 1, 24), mono(4, 1, 1);
    SetPixel(colour.dc, 0, 0, RGB(1, 2, 3));
    SetPixel(colour.dc, 1, 0, RGB(255, 255, 255));
    SetPixel(colour.dc, 2, 0, RGB(1, 2, 3));
    SetPixel(colour.dc, 3, 0, RGB(0, 0, 0));
    SetBkColor(colour.dc, RGB(1, 2, 3));
    ASSERT_TRUE(BitBlt(mono.dc, 0, 0, 4, 1, colour.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(mono.Row(0, 4), "#.#.") << "only the background colour becomes 1, white or not";
}

TEST(GdiBlit, TernaryOperationsCombineSourceDestinationAndPattern)
{
    // Per row: source 0011, destination 0101 (as 0 black, 1 white), brush white.
    struct Case {
        DWORD rop;
        const char* name;
        const char* expected;
        // clang-format off
    } cases[] = {
        {SRCCOPY, "SRCCOPY", "..##"},   {NOTSRCCOPY, "NOTSRCCOPY", "##.."}, {SRCAND, "SRCAND", "...#"},
        {SRCPAINT, "SRCPAINT", ".###"}, {SRCINVERT, "SRCINVERT", ".##."},   {DSTINVERT, "DSTINVERT", "#.#."},
        {BLACKNESS, "BLACKNESS", "...."}, {WHITENESS, "WHITENESS", "####"}, {PATCOPY, "PATCOPY", "####"},
        {MERGECOPY, "MERGECOPY", "..##"}, {SRCERASE, "SRCERASE", "..#."},   {PATINVERT, "PATINVERT", "#.#."},
        {MERGEPAINT, "MERGEPAINT", "##.#"},
    };
    // clang-format on
    PictureDc src(4, 1, 1), dst(4, 1, 1);
    src.Draw({"..##"});
    for (const Case& c : cases) {
        dst.Draw({".#.#"});
        ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, c.rop)) << c.name;
        EXPECT_EQ(dst.Row(0, 4), c.expected) << c.name;
    }
}

TEST(GdiBlit, StretchModesMergeShrunkPixels)
{
    // 4 pixels onto 2: pairs merge by AND (black wins), OR (white wins) or one is dropped.
    PictureDc src(4, 1, 1), dst(2, 1, 1);
    src.Draw({"#..#"});
    struct Case {
        int mode;
        const char* expected;
    } cases[] = {{BLACKONWHITE, ".."}, {WHITEONBLACK, "##"}};
    for (const Case& c : cases) {
        SetStretchBltMode(dst.dc, c.mode);
        ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 4, 1, SRCCOPY));
        EXPECT_EQ(dst.Row(0, 2), c.expected) << c.mode;
    }
    SetStretchBltMode(dst.dc, COLORONCOLOR);
    src.Draw({"#.##"});
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 4, 1, SRCCOPY));
    std::string row = dst.Row(0, 2);
    EXPECT_EQ(row[1], '#') << "COLORONCOLOR keeps one whole source pixel of each pair";
}

TEST(GdiBlit, EnlargingRepeatsWholePixels)
{
    PictureDc src(2, 2, 24), dst(6, 4, 24);
    src.Draw({"ab", "cd"}, {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0)});
    SetStretchBltMode(dst.dc, COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 6, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(GetPixel(dst.dc, x, y), RGB(1 + (x / 3) + 2 * (y / 2), 0, 0)) << x << "," << y;
}

TEST(GdiBlit, NegativeExtentsMirror)
{
    PictureDc src(4, 2, 1), dst(4, 2, 1);
    src.Draw({"##..", "#..."});
    struct Case {
        int x, y, w, h;
        const char *row0, *row1;
    } cases[] = {
        {0, 0, 4, 2, "##..", "#..."},    // plain copy
        {4, 0, -4, 2, "..##", "...#"},   // mirrored left to right
        {0, 2, 4, -2, "#...", "##.."},   // mirrored top to bottom
        {4, 2, -4, -2, "...#", "..##"},  // both
    };
    for (const Case& c : cases) {
        dst.Draw({"....", "...."});
        ASSERT_TRUE(StretchBlt(dst.dc, c.x, c.y, c.w, c.h, src.dc, 0, 0, 4, 2, SRCCOPY));
        EXPECT_EQ(dst.Row(0, 4), c.row0) << c.w << "x" << c.h;
        EXPECT_EQ(dst.Row(1, 4), c.row1) << c.w << "x" << c.h;
    }
}

TEST(GdiBlit, SourcePixelsBeyondTheSourceAreNotRead)
{
    PictureDc src(2, 2, 1), dst(4, 4, 1);
    src.Draw({"##", "##"});
    ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 4, 4, src.dc, -1, -1, SRCCOPY));
    EXPECT_EQ(dst.Row(0, 4), "....");
    EXPECT_EQ(dst.Row(1, 4), ".##.");
    EXPECT_EQ(dst.Row(3, 4), "....");
    EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 4, 4, nullptr, 0, 0, SRCCOPY)) << "a source operation needs a source";
    EXPECT_TRUE(PatBlt(dst.dc, 0, 0, 1, 1, WHITENESS));
    EXPECT_FALSE(PatBlt(dst.dc, 0, 0, 1, 1, SRCCOPY));
    HGDIOBJ old = SelectObject(dst.dc, GetStockObject(NULL_BRUSH));
    dst.Draw({"....", "...."});
    EXPECT_TRUE(PatBlt(dst.dc, 0, 0, 4, 1, PATCOPY));
    EXPECT_EQ(dst.Row(0, 4), "....") << "a hollow brush lays down nothing";
    EXPECT_TRUE(PatBlt(dst.dc, 0, 0, 4, 1, DSTINVERT));
    EXPECT_EQ(dst.Row(0, 4), "####") << "an operation without the pattern still runs";
    SelectObject(dst.dc, old);
}

TEST(GdiBlit, FillFrameAndInvertRectangles)
{
    PictureDc m(5, 4, 24);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SetROP2(m.dc, R2_XORPEN);  // FillRect ignores the binary raster operation
    RECT r = {1, 1, 4, 3};
    EXPECT_TRUE(FillRect(m.dc, &r, red));
    EXPECT_EQ(GetPixel(m.dc, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(m.dc, 3, 2), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(m.dc, 4, 2), 0u) << "right edge excluded";
    EXPECT_EQ(GetPixel(m.dc, 3, 3), 0u) << "bottom edge excluded";
    InvertRect(m.dc, &r);
    EXPECT_EQ(GetPixel(m.dc, 2, 2), RGB(0, 255, 255));
    RECT all = {0, 0, 5, 4};
    FillRect(m.dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    FrameRect(m.dc, &all, red);
    EXPECT_EQ(GetPixel(m.dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(m.dc, 4, 3), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(m.dc, 2, 1), 0u) << "inside the frame";
    RECT empty = {3, 3, 1, 1};
    EXPECT_TRUE(FillRect(m.dc, &empty, red)) << "an empty rectangle fills nothing";
    EXPECT_EQ(GetPixel(m.dc, 2, 2), 0u);
    DeleteObject(red);
}

TEST(GdiBlit, PatternBrushesTileFromTheDeviceOrigin)
{
    const uint8_t rows[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
    HBITMAP checker = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = CreatePatternBrush(checker);
    PictureDc m(4, 2, 24);
    SetTextColor(m.dc, RGB(0, 0, 255));
    SetBkColor(m.dc, RGB(0, 255, 0));
    RECT r = {0, 0, 4, 2};
    FillRect(m.dc, &r, brush);
    EXPECT_EQ(GetPixel(m.dc, 0, 0), RGB(0, 255, 0)) << "1 bits: background";
    EXPECT_EQ(GetPixel(m.dc, 1, 0), RGB(0, 0, 255)) << "0 bits: text colour";
    EXPECT_EQ(GetPixel(m.dc, 0, 1), RGB(0, 0, 255));
    DeleteObject(brush);
    DeleteObject(checker);
}

TEST(GdiBlit, BlitsWithinOneSurfaceReadTheSourceAsItWas)
{
    // Scrolling down by one row and up by one row: every row moves, none is smeared.
    struct Case {
        int dy;
        const char* rows[4];
    } cases[] = {
        {1, {"#...", "#...", ".#..", "..#."}},
        {-1, {".#..", "..#.", "...#", "...#"}},
    };
    for (const Case& c : cases) {
        PictureDc m(4, 4, 1);
        m.Draw({"#...", ".#..", "..#.", "...#"});
        int from = c.dy > 0 ? 0 : 1, to = from + c.dy;
        ASSERT_TRUE(BitBlt(m.dc, 0, to, 4, 3, m.dc, 0, from, SRCCOPY));
        for (int y = 0; y < 4; ++y) EXPECT_EQ(m.Row(y, 4), c.rows[y]) << c.dy << " row " << y;
    }
}

TEST(GdiBlit, FarOffCoordinatesAndHugeExtentsAreHarmless)
{
    PictureDc m(4, 4, 24);
    RECT huge = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    EXPECT_TRUE(FillRect(m.dc, &huge, (HBRUSH)GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(GetPixel(m.dc, 3, 3), 0xFFFFFFu) << "the whole surface, nothing beyond";
    InvertRect(m.dc, &huge);
    EXPECT_EQ(GetPixel(m.dc, 0, 0), 0u);
    EXPECT_FALSE(PatBlt(m.dc, 0, 0, 1 << 30, 4, WHITENESS)) << "extents are 16-bit";
    EXPECT_FALSE(StretchBlt(m.dc, 0, 0, 4, 4, m.dc, 0, 0, INT32_MIN, 4, SRCCOPY));
    EXPECT_EQ(SetPixel(m.dc, INT32_MAX, INT32_MIN, 0), CLR_INVALID);
    EXPECT_TRUE(BitBlt(m.dc, INT32_MAX - 2, 0, 4, 4, m.dc, 0, 0, SRCCOPY)) << "drawn off the surface: nothing";
    EXPECT_TRUE(StretchBlt(m.dc, 0, 0, 0, 4, m.dc, 0, 0, 4, 4, SRCCOPY)) << "an empty destination draws nothing";
}

TEST(GdiBlit, ShrinkingColourOntoMonochromeConvertsBeforeMerging)
{
    // Pairs of (background, other) merge to black under BLACKONWHITE and white under WHITEONBLACK.
    PictureDc src(4, 1, 24), dst(2, 1, 1);
    SetPixel(src.dc, 0, 0, RGB(255, 0, 0));
    SetPixel(src.dc, 1, 0, RGB(255, 255, 255));
    SetPixel(src.dc, 2, 0, RGB(255, 0, 0));
    SetPixel(src.dc, 3, 0, RGB(255, 0, 0));
    SetBkColor(src.dc, RGB(255, 0, 0));
    struct Case {
        int mode;
        const char* expected;
    } cases[] = {{BLACKONWHITE, ".#"}, {WHITEONBLACK, "##"}};
    for (const Case& c : cases) {
        SetStretchBltMode(dst.dc, c.mode);
        ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 4, 1, SRCCOPY));
        EXPECT_EQ(dst.Row(0, 2), c.expected) << c.mode;
    }
}

TEST(GdiBlit, HatchBrushesDrawTheirLinesAndTheBackgroundWhenOpaque)
{
    HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, RGB(0, 0, 255));
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(CreateHatchBrush(9, 0), nullptr);
    struct Case {
        int mode;
        COLORREF between;
    } cases[] = {{OPAQUE, RGB(0, 255, 0)}, {TRANSPARENT, RGB(9, 9, 9)}};
    for (const Case& c : cases) {
        PictureDc m(8, 8, 24);
        RECT r = {0, 0, 8, 8};
        HBRUSH grey = CreateSolidBrush(RGB(9, 9, 9));
        FillRect(m.dc, &r, grey);
        DeleteObject(grey);
        SetBkColor(m.dc, RGB(0, 255, 0));
        SetBkMode(m.dc, c.mode);
        HGDIOBJ old = SelectObject(m.dc, hatch);
        PatBlt(m.dc, 0, 0, 8, 8, PATCOPY);
        SelectObject(m.dc, old);
        int lines = 0;
        for (int y = 0; y < 8; ++y) lines += GetPixel(m.dc, 3, y) == RGB(0, 0, 255);
        EXPECT_EQ(lines, 1) << "one horizontal line in eight rows";
        EXPECT_EQ(GetPixel(m.dc, 3, 0), c.between) << c.mode;
    }
    LOGBRUSH lb{};
    GetObject(hatch, sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, (UINT)BS_HATCHED);
    EXPECT_EQ(lb.lbHatch, HS_HORIZONTAL);
    DeleteObject(hatch);
}

TEST(GdiBlit, DeviceCapabilitiesDescribeATrueColourDisplay)
{
    HeadlessOptions options;
    options.screenWidth = 800;
    options.screenHeight = 600;
    HeadlessStart(options);
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC mono = CreateCompatibleDC(nullptr);
    struct Case {
        HDC dc;
        int index, value;
        // clang-format off
    } cases[] = {
        {screen, HORZRES, 800}, {screen, VERTRES, 600},     {screen, BITSPIXEL, 24}, {screen, PLANES, 1},
        {screen, LOGPIXELSX, 96}, {screen, LOGPIXELSY, 96}, {mono, BITSPIXEL, 1},    {mono, NUMCOLORS, 2},
        {screen, TECHNOLOGY, DT_RASDISPLAY},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(GetDeviceCaps(c.dc, c.index), c.value) << c.index;
    DeleteDC(mono);
    DeleteDC(screen);
}

}  // namespace
