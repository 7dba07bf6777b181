// Every drawing call on a context whose clip reaches far beyond its framebuffer stays inside
// the framebuffer's pixels (the sanitizer build would report a write outside them).
#include "win/gdi/dc_internal.h"

#include <gtest/gtest.h>

#include <algorithm>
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
