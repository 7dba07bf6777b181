// Contexts over framebuffers (origin and clip rectangles, the program's own clipping) and the
// display context reading the headless screen.
#include "win/gdi/device_context.h"
#include "win/host/headless/headless.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks how device contexts map, clip and record drawing, using tiny framebuffers whose pixels
// can be compared directly. Most tests build a zeroed framebuffer, put a context over it, draw,
// then read the pixels back, as a row of characters or one by one. The context refers to the
// framebuffer by pointer, so the framebuffer must outlive it. The display tests first start the
// headless host, whose known desktop supplies the expected colours, and only then create the
// DISPLAY context.
HostFramebuffer Blank(int w, int h) { return {w, h, std::vector<HostPixel>((size_t)w * h, 0)}; }

// Gives one character per pixel, '#' for any nonzero value, so an inversion from zero shows and a
// second one would hide it again.
std::string Row(const HostFramebuffer& fb, int y)
{
    std::string s;
    for (int x = 0; x < fb.width; ++x) s += fb.pixels[(size_t)y * fb.width + x] ? '#' : '.';
    return s;
}

TEST(GdiContexts, FramebufferContextsDrawAtTheirOriginWithinTheirClip)
{
    HostFramebuffer fb = Blank(8, 3);
    RECT clip[] = {{1, 0, 3, 3}, {2, 0, 6, 3}};  // overlapping: each pixel is still painted once
    HDC dc = GdiCreateFramebufferDC(&fb, {2, 1}, clip, 2);
    ASSERT_NE(dc, nullptr);
    // Inverting exposes double painting: column 2 lies in both clip rectangles, and painting it
    // twice would bring it back to 0.
    SetROP2(dc, R2_NOT);
    DcPaintSpan(DcFromHandle(dc), 0, -5, 10, 0);
    EXPECT_EQ(Row(fb, 0), "........");
    EXPECT_EQ(Row(fb, 1), ".#####..") << "clipped to columns 1..5, each inverted once";
    EXPECT_EQ(SetPixel(dc, 0, 0, 0xFFFFFF), 0xFFFFFFu) << "logical (0, 0) is framebuffer (2, 1)";
    EXPECT_EQ(GetPixel(dc, -2, -1), CLR_INVALID) << "framebuffer (0, 0) lies outside the clip";
    EXPECT_EQ(SetPixel(dc, 5, 0, 0xFFFFFF), CLR_INVALID) << "framebuffer (7, 1) lies outside the clip";
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    // The box is in logical coordinates: framebuffer columns 1 to 6 less the origin's 2 give -1 to
    // 4.
    EXPECT_EQ(box.left, -1);
    EXPECT_EQ(box.right, 4);
    DeleteDC(dc);
}

TEST(GdiContexts, ProgramClippingNarrowsTheVisibleArea)
{
    HostFramebuffer fb = Blank(6, 1);
    HDC dc = GdiCreateFramebufferDC(&fb, {0, 0}, nullptr, 0);
    RECT all = {0, 0, 6, 1};
    EXPECT_EQ(IntersectClipRect(dc, 1, 0, 5, 1), SIMPLEREGION);
    // Cutting column 2 out of columns 1 to 4 leaves two separate pieces, hence the complex result.
    EXPECT_EQ(ExcludeClipRect(dc, 2, 0, 3, 1), COMPLEXREGION);
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(Row(fb, 0), ".#.##.");
    HRGN none = nullptr;
    // A null region removes the program's clipping, leaving the whole framebuffer as one
    // rectangle.
    EXPECT_EQ(SelectClipRgn(dc, none), SIMPLEREGION);
    HRGN left = CreateRectRgn(0, 0, 1, 1);
    SelectClipRgn(dc, left);
    DeleteObject(left);  // the context keeps its own copy
    FillRect(dc, &all, (HBRUSH)GetStockObject(GRAY_BRUSH));
    // Pixel 0 was clipped away from the white fill and now takes the grey, while pixel 1 keeps its
    // white because the new clip ends before it.
    EXPECT_EQ(fb.pixels[0], 0x808080u);
    EXPECT_EQ(fb.pixels[1], 0xFFFFFFu);
    DeleteDC(dc);
}

TEST(GdiContexts, AFramebufferThatGrowsIsFollowed)
{
    HostFramebuffer fb = Blank(2, 2);
    HDC dc = GdiCreateFramebufferDC(&fb, {0, 0}, nullptr, 0);
    // Assigning to the same object changes its size and its pixel storage under the living
    // context, which must therefore look both up again for each call.
    fb = Blank(5, 5);
    EXPECT_EQ(SetPixel(dc, 4, 4, RGB(1, 2, 3)), RGB(1, 2, 3));
    // Index 24 is row 4 times width 5 plus column 4. A COLORREF keeps red in the low byte, so
    // RGB(1, 2, 3) is 0x030201 and its bytes are swapped on the way in.
    EXPECT_EQ(fb.pixels[24], 0x010203u) << "pixels are 0x00RRGGBB in the framebuffer";
    fb = Blank(1, 1);
    EXPECT_EQ(GetPixel(dc, 4, 4), CLR_INVALID);
    DeleteDC(dc);
}

TEST(GdiContexts, RegionsCombine)
{
    // The squares overlap in columns and rows 2 to 3. CombineRgn writes into an existing region,
    // so d starts out empty.
    HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6), d = CreateRectRgn(0, 0, 0, 0);
    struct Case {
        int mode, kind;
        // One point that must belong to the result and one that must not. For RGN_OR, (5, 0) lies
        // inside the bounding box but in neither square; for RGN_COPY, (4, 4) is the exclusive
        // corner of a.
        POINT in, out;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, {3, 3}, {1, 1}},
        {RGN_OR, COMPLEXREGION, {5, 5}, {5, 0}},
        {RGN_XOR, COMPLEXREGION, {1, 1}, {3, 3}},
        {RGN_DIFF, COMPLEXREGION, {1, 3}, {3, 3}},
        {RGN_COPY, SIMPLEREGION, {0, 0}, {4, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.kind) << c.mode;
        EXPECT_TRUE(PtInRegion(d, c.in.x, c.in.y)) << c.mode;
        EXPECT_FALSE(PtInRegion(d, c.out.x, c.out.y)) << c.mode;
    }
    RECT box;
    // The loop ended with a copy of a in d, so the union is built again before its box is taken.
    CombineRgn(d, a, b, RGN_OR);
    EXPECT_EQ(GetRgnBox(d, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 6);
    EXPECT_EQ(OffsetRgn(d, 10, 0), COMPLEXREGION);
    // This is the point (5, 5) of the second square after the move by 10.
    EXPECT_TRUE(PtInRegion(d, 15, 5));
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(d);
}

TEST(GdiContexts, DisplayContextReadsTheScreenAndNothingBeyondIt)
{
    HeadlessOptions options;
    options.screenWidth = 200;
    options.screenHeight = 160;
    const HostDriver* host = HeadlessStart(options);
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(display, nullptr);
    // (199, 159) is the last pixel of the 200 x 160 screen; 200 and 160 are the first column and
    // row beyond it.
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {{0, 0, true}, {199, 159, true}, {150, 10, true}, {-1, 0, false}, {0, -1, false}, {200, 0, false},
        {0, 160, false}, {5000, 5000, false}};
    for (const Case& c : cases) {
        // The desktop is asked only for points on the screen, and its pixel is converted to a
        // COLORREF because the two order their colour bytes differently.
        COLORREF expected = c.inside ? ColorFromPixel(HeadlessDesktopPixel(c.x, c.y)) : CLR_INVALID;
        EXPECT_EQ(GetPixel(display, c.x, c.y), expected) << c.x << "," << c.y;
    }
    // The desktop's corner holds the 16 standard colours in squares of 32 x 32.
    EXPECT_EQ(GetPixel(display, 40, 10), RGB(128, 0, 0));
    // Dividing by 32 gives the square: (127, 127) is column 3, row 3, the last pixel of the last
    // one, and (31, 95) is column 0, row 2.
    EXPECT_EQ(GetPixel(display, 127, 127), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(display, 31, 95), RGB(128, 128, 128));
    // A window shown over the desktop is read through the screen, and a later drawing on its
    // framebuffer is seen at once.
    HostSurfaceDesc desc;
    desc.outer = {10, 10, 20, 20};
    HostSurface s = host->CreateSurface(desc);
    HostFramebuffer fb = Blank(10, 10);
    host->AttachFramebuffer(s, &fb);
    host->SetShowState(s, HostShowState::Normal);
    HDC window = GdiCreateFramebufferDC(&fb, {0, 0}, nullptr, 0);
    SetPixel(window, 2, 3, RGB(9, 8, 7));
    // With the surface placed at (10, 10), framebuffer pixel (2, 3) appears at screen (12, 13).
    EXPECT_EQ(GetPixel(display, 12, 13), RGB(9, 8, 7));
    SetPixel(window, 2, 3, RGB(1, 1, 1));
    EXPECT_EQ(GetPixel(display, 12, 13), RGB(1, 1, 1));
    // Drawing on the display context goes nowhere.
    EXPECT_EQ(SetPixel(display, 12, 13, 0xFFFFFF), CLR_INVALID);
    EXPECT_EQ(GetPixel(display, 12, 13), RGB(1, 1, 1));
    DeleteDC(window);
    DeleteDC(display);
}

TEST(GdiContexts, BlitsFromTheDisplayReadTheScreen)
{
    HeadlessOptions options;
    options.screenWidth = 40;
    options.screenHeight = 30;
    HeadlessStart(options);
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC mem = CreateCompatibleDC(display);
    HBITMAP bm = CreateCompatibleBitmap(display, 4, 4);
    HGDIOBJ old = SelectObject(mem, bm);
    // Source columns 38 to 41 straddle the right edge of a screen 40 wide. The blit still
    // succeeds: destination columns 0 and 1 get screen pixels, 2 and 3 have none to read.
    ASSERT_TRUE(BitBlt(mem, 0, 0, 4, 4, display, 38, 5, SRCCOPY));
    EXPECT_EQ(GetPixel(mem, 1, 2), ColorFromPixel(HeadlessDesktopPixel(39, 7)));
    EXPECT_EQ(GetPixel(mem, 2, 2), 0u) << "beyond the screen: black";
    // The bitmap has to leave the context before it is deleted.
    SelectObject(mem, old);
    DeleteObject(bm);
    DeleteDC(mem);
    DeleteDC(display);
}

TEST(GdiContexts, RestoreDCBringsBackTheClip)
{
    HostFramebuffer fb = Blank(4, 1);
    HDC dc = GdiCreateFramebufferDC(&fb, {0, 0}, nullptr, 0);
    // Saved before any clipping, so restoring must bring back the full width of four pixels.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, 0, 0, 1, 1);
    RECT all = {0, 0, 4, 1};
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(Row(fb, 0), "#...");
    EXPECT_TRUE(RestoreDC(dc, saved));
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(Row(fb, 0), "####");
    DeleteDC(dc);
}

TEST(GdiContexts, AnImpossiblyLargeScreenReadIsRefused)
{
    HeadlessStart();
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HostFramebuffer fb = Blank(4, 4);
    HDC dc = GdiCreateFramebufferDC(&fb, {0, 0}, nullptr, 0);
    // The source would be 1,024,000,000 pixels for a destination of 16. The 8 x 8 read that
    // follows uses the same contexts, which shows that the size alone is refused.
    EXPECT_FALSE(StretchBlt(dc, 0, 0, 4, 4, display, 0, 0, 32000, 32000, SRCCOPY));
    EXPECT_TRUE(StretchBlt(dc, 0, 0, 4, 4, display, 0, 0, 8, 8, SRCCOPY));
    DeleteDC(dc);
    DeleteDC(display);
}

TEST(GdiContexts, DamageBoundsWhatWasDrawn)
{
    HostFramebuffer fb = Blank(20, 20);
    RECT clip = {0, 0, 10, 10};
    HDC dc = GdiCreateFramebufferDC(&fb, {2, 3}, &clip, 1);
    RECT d;
    EXPECT_FALSE(GdiTakeDamage(dc, &d)) << "nothing drawn yet";
    SetPixel(dc, 1, 1, 0xFFFFFF);
    RECT r = {4, 2, 6, 4};
    FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
    ASSERT_TRUE(GdiTakeDamage(dc, &d));
    // The pixel lands at (3, 4) and the rectangle covers 6 to 8 by 5 to 7, so one box around both
    // runs from (3, 4) to (8, 7), with exclusive far edges.
    EXPECT_EQ(d.left, 3);  // framebuffer coordinates: the origin added
    EXPECT_EQ(d.top, 4);
    EXPECT_EQ(d.right, 8);
    EXPECT_EQ(d.bottom, 7);
    EXPECT_FALSE(GdiTakeDamage(dc, &d)) << "taking it clears it";
    // With the origin added this is (17, 18), inside the 20 x 20 framebuffer but past the clip's
    // end at 10. The span below falls on row 15, outside the clip as well.
    SetPixel(dc, 15, 15, 0xFFFFFF);
    DcPaintSpan(DcFromHandle(dc), 12, 0, 5, 0);
    EXPECT_FALSE(GdiTakeDamage(dc, &d)) << "outside the clip nothing is drawn";
    // A restored state and clipped text keep what was drawn in the damage.
    int saved = SaveDC(dc);
    // Drawn between save and restore at framebuffer (2, 9); restoring brings back the drawing
    // state but must not drop this damage.
    SetPixel(dc, 0, 6, 0xFFFFFF);
    RestoreDC(dc, saved);
    ASSERT_TRUE(GdiTakeDamage(dc, &d));
    EXPECT_EQ(d.left, 2);
    EXPECT_EQ(d.top, 9);
    EXPECT_EQ(d.right, 3);
    RECT box = {0, 0, 4, 4};
    DrawText(dc, "x", 1, &box, DT_SINGLELINE);
    ASSERT_TRUE(GdiTakeDamage(dc, &d));
    EXPECT_EQ(d.left, 2);
    EXPECT_EQ(d.top, 3);
    // The far edges depend on the size of the realised font, so they are only bounded: the box
    // ends at 4 + 2 = 6 across and 4 + 3 = 7 down.
    EXPECT_LE(d.right, 6) << "within the text's rectangle";
    EXPECT_LE(d.bottom, 7);
    DeleteDC(dc);
}

TEST(GdiContexts, AScreenTheHostCannotReadGivesNoColour)
{
    // A copy, so the headless driver's own table stays unchanged, and static, so the pointer given
    // to SetHost stays valid after the test returns.
    static HostDriver failing = *HeadlessStart();
    failing.ReadScreen = [](const HostRect&, HostPixel*) { return false; };
    SetHost(&failing);
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(GetPixel(display, 10, 10), CLR_INVALID);
    DeleteDC(display);
    // Puts the working host back, so that later tests do not inherit the failing one; the read
    // below confirms it.
    HeadlessStart();
    display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(GetPixel(display, 10, 10), ColorFromPixel(HeadlessDesktopPixel(10, 10)));
    DeleteDC(display);
}

}  // namespace
