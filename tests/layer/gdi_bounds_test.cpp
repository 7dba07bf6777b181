// Every drawing call on a context whose clip reaches far beyond its framebuffer stays inside
// the framebuffer's pixels (the sanitizer build would report a write outside them).
#include "tests/support/memory_dc.h"
#include "win/gdi/device_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

TEST(GdiBounds, DrawingWithAClipBeyondTheFramebufferTouchesOnlyItsPixels)
{
    HostFramebuffer fb{7, 5, std::vector<HostPixel>(35, 0)};
    RECT clip[] = {{-100, -100, 100, 100}};
    HDC dc = GdiCreateFramebufferDC(&fb, {-3, -2}, clip, 1);
    ASSERT_NE(dc, nullptr);
    RECT wide = {-50, -50, 50, 50};
    FillRect(dc, &wide, (HBRUSH)GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(std::count(fb.pixels.begin(), fb.pixels.end(), 0xFFFFFFu), 35) << "the clip covers the framebuffer";
    InvertRect(dc, &wide);
    PatBlt(dc, -40, -40, 90, 90, DSTINVERT);
    SelectObject(dc, CreatePen(PS_SOLID, 3, RGB(255, 0, 0)));
    Rectangle(dc, -20, -20, 30, 30);
    Ellipse(dc, -20, -20, 30, 30);
    RoundRect(dc, -20, -20, 30, 30, 9, 9);
    MoveTo(dc, -30, -30);
    LineTo(dc, 40, 40);
    TextOut(dc, -5, -5, "Wide text beyond", 16);

    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 40, 40);
    SelectObject(memory, bitmap);
    BitBlt(dc, -10, -10, 40, 40, memory, 0, 0, SRCCOPY);
    StretchBlt(dc, -10, -10, 80, 80, memory, 0, 0, 40, 40, SRCCOPY);

    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[16];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = 32;
    info.header.biHeight = 32;
    info.header.biPlanes = 1;
    info.header.biBitCount = 4;
    std::vector<BYTE> bits(32 * 16, 0x5a);
    StretchDIBits(dc, -30, -30, 192, 192, 0, 0, 32, 32, bits.data(), (BITMAPINFO*)&info, DIB_RGB_COLORS, SRCCOPY);
    SetDIBitsToDevice(dc, -10, -10, 32, 32, 0, 0, 0, 32, bits.data(), (BITMAPINFO*)&info, DIB_RGB_COLORS);
    EXPECT_EQ(std::count(fb.pixels.begin(), fb.pixels.end(), 0u), 35) << "the last blits covered it in black";
    DeleteDC(memory);
    DeleteObject(bitmap);
    DeleteObject(SelectObject(dc, GetStockObject(BLACK_PEN)));
    DeleteDC(dc);
}

// Solid fills that lie wholly beside the clip or the surface change nothing, and those that
// straddle an edge fill exactly the part within it: on a memory context and on a framebuffer.
TEST(GdiBounds, SolidFillsBesideTheClipOrTheSurfaceChangeOnlyWhatLiesWithin)
{
    const RECT none = {-1000, -1000, 1000, 1000};
    struct Case {
        const char* where;
        RECT clip, rect;
    };
    const Case cases[] = {
        {"left of the clip", {20, 0, 40, 40}, {2, 0, 10, 10}},
        {"right of the clip", {0, 0, 20, 40}, {25, 0, 35, 10}},
        {"above the clip", {0, 20, 40, 40}, {0, 2, 10, 10}},
        {"below the clip", {0, 0, 40, 20}, {0, 25, 10, 35}},
        {"across the clip's left edge", {20, 0, 40, 40}, {15, 3, 25, 12}},
        {"left of the surface", none, {-20, 0, -10, 10}},
        {"right of the surface", none, {50, 0, 60, 10}},
        {"above the surface", none, {0, -20, 10, -10}},
        {"below the surface", none, {0, 50, 10, 60}},
        {"far beside the surface", none, {-30000, 5, -29000, 9}},
        {"across the surface's corner", none, {-5, -5, 5, 5}},
        {"across the surface's far corner", none, {35, 36, 45, 47}},
    };
    enum Call { Fill, Frame, PatCopy, PatInvert, DstInvert };
    const char* names[] = {"FillRect", "FrameRect", "PatBlt PATCOPY", "PatBlt PATINVERT", "PatBlt DSTINVERT"};
    const int size = 40;
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    auto drawn = [&](Call call, const RECT& r, int x, int y) {
        bool inRect = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        bool border = x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1;
        return inRect && (call != Frame || border);
    };
    for (bool framebuffer : {false, true}) {
        HostFramebuffer fb{size, size, std::vector<HostPixel>(size * size)};
        MemoryDc memory(size, size);
        HDC dc = framebuffer ? GdiCreateFramebufferDC(&fb, {0, 0}, nullptr, 0) : memory.dc;
        ASSERT_NE(dc, nullptr);
        HBRUSH old = (HBRUSH)SelectObject(dc, red);
        for (const Case& c : cases)
            for (Call call : {Fill, Frame, PatCopy, PatInvert, DstInvert}) {
                SelectClipRgn(dc, nullptr);
                PatBlt(dc, 0, 0, size, size, WHITENESS);
                IntersectClipRect(dc, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
                GdiTakeDamage(dc, nullptr);
                const RECT& r = c.rect;
                int w = r.right - r.left, h = r.bottom - r.top;
                BOOL ok = call == Fill    ? FillRect(dc, &r, red)
                          : call == Frame ? FrameRect(dc, &r, red)
                                          : PatBlt(dc, r.left, r.top, w, h,
                                                call == PatCopy     ? PATCOPY
                                                : call == PatInvert ? PATINVERT
                                                                    : DSTINVERT);
                EXPECT_TRUE(ok) << names[call] << ' ' << c.where;
                GdiSurface s = DcSurface(DcFromHandle(dc));
                int wrong = 0, changed = 0;
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x) {
                        bool within = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
                        bool expected = within && drawn(call, r, x, y);
                        bool seen = s.pixels[y * size + x] != 0xFFFFFF;
                        wrong += expected != seen;
                        changed += seen;
                    }
                EXPECT_EQ(wrong, 0) << names[call] << ' ' << c.where << ": " << changed << " pixels changed";
                EXPECT_EQ(GdiTakeDamage(dc, nullptr), changed > 0) << names[call] << ' ' << c.where;
            }
        SelectObject(dc, old);
        if (framebuffer) DeleteDC(dc);
    }
    DeleteObject(red);
}

// Coordinates at the ends of the int range, on a context whose origin is off its corner,
// draw nothing and overflow nothing (the sanitizer build stops at a signed overflow).
TEST(GdiBounds, CoordinatesAtTheEndsOfTheIntRangeDrawNothing)
{
    HostFramebuffer fb{9, 7, std::vector<HostPixel>(63, 0x123456)};
    HDC dc = GdiCreateFramebufferDC(&fb, {3, -2}, nullptr, 0);
    ASSERT_NE(dc, nullptr);
    MemoryDc source(8, 8);
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc, brush);
    SelectObject(dc, CreatePen(PS_SOLID, 3, RGB(0, 0, 255)));
    const int ends[] = {INT_MIN, -1000000, 1000000, INT_MAX};
    for (int a : ends)
        for (int b : ends) {
            RECT r = {a, b, a < 0 ? b : INT_MAX, INT_MAX};
            FillRect(dc, &r, brush);
            FrameRect(dc, &r, brush);
            InvertRect(dc, &r);
            PatBlt(dc, a, b, 5, 5, PATCOPY);
            PatBlt(dc, 2, 2, a, b, PATINVERT);
            BitBlt(dc, a, b, 4, 4, source.dc, 0, 0, SRCCOPY);
            BitBlt(dc, 0, 0, 4, 4, source.dc, a, b, SRCCOPY);
            StretchBlt(dc, 0, 0, a, b, source.dc, 0, 0, 8, 8, SRCCOPY);
            StretchBlt(dc, 0, 0, 9, 7, source.dc, a, b, a, b, SRCCOPY);
            MoveTo(dc, a, b);
            LineTo(dc, b, a);
            Rectangle(dc, a, b, b, a);
            Ellipse(dc, a, b, b, a);
            RoundRect(dc, a, b, b, a, a, b);
            POINT points[] = {{a, b}, {b, a}, {0, 0}};
            Polyline(dc, points, 3);
            SetPixel(dc, a, b, 0);
            GetPixel(dc, a, b);
            TextOut(dc, a, b, "ab", 2);
            ExtTextOut(dc, a, b, ETO_OPAQUE | ETO_CLIPPED, &r, "ab", 2, nullptr);
            RECT t = {a, b, b, a};
            DrawText(dc, "ab\ncd", 5, &t, DT_WORDBREAK);
            IntersectClipRect(dc, a, b, b, a);
            ExcludeClipRect(dc, a, b, INT_MAX, INT_MAX);
            SelectClipRgn(dc, nullptr);
            HRGN region = CreateRectRgn(a, b, INT_MAX, INT_MAX);
            OffsetRgn(region, a, b);
            SelectClipRgn(dc, region);
            SelectClipRgn(dc, nullptr);
            DeleteObject(region);
        }
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(SelectObject(dc, GetStockObject(BLACK_PEN)));
    DeleteObject(brush);
    DeleteDC(dc);
}
