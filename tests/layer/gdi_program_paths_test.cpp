// The drawing paths the icon editor takes through GDI, end to end on framebuffer contexts:
// a figure drawn in a palette colour and read back exactly, the same figure on a blank
// monochrome bitmap read as mask bits, a tool face shrunk and inverted onto a button, a
// selection copied to a bitmap and pasted back stretched, and a capture sample read from
// the screen and magnified.
#include "win/gdi/device_context.h"
#include "win/host/headless/headless.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

HostFramebuffer Filled(int w, int h, HostPixel p) { return {w, h, std::vector<HostPixel>((size_t)w * h, p)}; }

TEST(GdiProgramPaths, AFigureReadsBackInItsExactColourAndAsMaskBits)
{
    HostFramebuffer sample = Filled(32, 32, 0xFFFFFF);
    HDC dc = GdiCreateFramebufferDC(&sample, {0, 0}, nullptr, 0);
    const COLORREF darkCyan = RGB(0, 128, 128);
    HPEN pen = CreatePen(PS_INSIDEFRAME, 2, darkCyan);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    ASSERT_TRUE(Rectangle(dc, 4, 4, 12, 10));
    EXPECT_EQ(GetPixel(dc, 4, 4), darkCyan);
    EXPECT_EQ(GetPixel(dc, 11, 9), darkCyan);
    EXPECT_EQ(GetPixel(dc, 7, 7), RGB(255, 255, 255)) << "the hollow brush leaves the inside";
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);

    // The mask pass: a zeroed 128-byte block made into a 32 x 32 monochrome bitmap.
    std::vector<uint8_t> block(128, 0);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP mono = CreateBitmap(32, 32, 1, 1, block.data());
    HGDIOBJ oldBitmap = SelectObject(mem, mono);
    HPEN white = CreatePen(PS_INSIDEFRAME, 2, RGB(255, 255, 255));
    SelectObject(mem, white);
    SelectObject(mem, GetStockObject(NULL_BRUSH));
    Rectangle(mem, 4, 4, 12, 10);
    ASSERT_EQ(GetBitmapBits(mono, 128, block.data()), 128);
    // Row 4 (bytes 16..19): pixels 4..11 set, the leftmost pixel in the highest bit.
    EXPECT_EQ(block[16], 0x0F);
    EXPECT_EQ(block[17], 0xF0);
    // Row 7: only the two-pixel sides, 4..5 and 10..11.
    EXPECT_EQ(block[28], 0x0C);
    EXPECT_EQ(block[29], 0x30);
    EXPECT_EQ(block[0], 0);
    SelectObject(mem, oldBitmap);
    SelectObject(mem, GetStockObject(BLACK_PEN));
    DeleteObject(white);
    DeleteDC(mem);
    DeleteObject(mono);
    DeleteDC(dc);
}

TEST(GdiProgramPaths, AToolFaceShrinksOntoItsButtonAndInverts)
{
    // A 32 x 32 face: black on white, its left half black.
    std::vector<uint8_t> bits(128);
    for (int y = 0; y < 32; ++y) bits[y * 4] = bits[y * 4 + 1] = 0, bits[y * 4 + 2] = bits[y * 4 + 3] = 0xFF;
    HBITMAP face = CreateBitmap(32, 32, 1, 1, bits.data());
    HostFramebuffer button = Filled(16, 16, 0x123456);
    HDC dc = GdiCreateFramebufferDC(&button, {0, 0}, nullptr, 0);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, face);
    struct Case {
        DWORD rop;
        COLORREF left, right;
    } cases[] = {{SRCCOPY, RGB(0, 0, 0), RGB(255, 255, 255)}, {NOTSRCCOPY, RGB(255, 255, 255), RGB(0, 0, 0)}};
    for (const Case& c : cases) {
        ASSERT_TRUE(StretchBlt(dc, 0, 0, 16, 16, mem, 0, 0, 32, 32, c.rop));
        EXPECT_EQ(GetPixel(dc, 0, 8), c.left);
        EXPECT_EQ(GetPixel(dc, 7, 8), c.left);
        EXPECT_EQ(GetPixel(dc, 8, 8), c.right);
        EXPECT_EQ(GetPixel(dc, 15, 15), c.right);
    }
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(face);
    DeleteDC(dc);
}

TEST(GdiProgramPaths, ASelectionCopiesToABitmapAndPastesBackStretched)
{
    HostFramebuffer sample = Filled(32, 32, 0xFFFFFF);
    HDC dc = GdiCreateFramebufferDC(&sample, {0, 0}, nullptr, 0);
    SetPixel(dc, 3, 4, RGB(255, 0, 0));
    SetPixel(dc, 4, 4, RGB(0, 0, 255));
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP copy = CreateCompatibleBitmap(dc, 2, 1);
    HGDIOBJ old = SelectObject(mem, copy);
    ASSERT_TRUE(StretchBlt(mem, 0, 0, 2, 1, dc, 3, 4, 2, 1, SRCCOPY));
    BITMAP bm;
    GetObject(copy, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 2);
    EXPECT_EQ(bm.bmBitsPixel, 24);
    SetStretchBltMode(dc, COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(dc, 10, 10, 4, 2, mem, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 11, 11), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 12, 10), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 13, 11), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 14, 10), RGB(255, 255, 255));
    SelectObject(mem, old);
    DeleteObject(copy);
    DeleteDC(mem);
    DeleteDC(dc);
}

TEST(GdiProgramPaths, ACaptureSampleReadsTheScreenAndIsMagnified)
{
    HeadlessStart();
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    // Centred on the corner where the desktop's black and dark red squares meet the dark blue
    // and dark magenta ones.
    std::vector<uint8_t> colourPlane(512);
    const COLORREF table[4] = {RGB(0, 0, 0), RGB(128, 0, 0), RGB(0, 0, 128), RGB(128, 0, 128)};
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c) {
            COLORREF p = GetPixel(display, 32 - 16 + c, 32 - 16 + r);
            int index = 0;
            while (index < 4 && table[index] != p) ++index;
            ASSERT_LT(index, 4) << c << "," << r;
            uint8_t& byte = colourPlane[(31 - r) * 16 + c / 2];  // bottom-up rows, high nibble first
            byte |= (uint8_t)(c % 2 ? index : index << 4);
        }
    DeleteDC(display);
    std::vector<uint8_t> info(40 + 16);
    BITMAPINFOHEADER h{40, 32, 32, 1, 4, BI_RGB, 0, 0, 0, 4, 0};
    std::memcpy(info.data(), &h, 40);
    for (int i = 0; i < 4; ++i) {
        RGBQUAD q{GetBValue(table[i]), GetGValue(table[i]), GetRValue(table[i]), 0};
        std::memcpy(&info[40 + 4 * i], &q, 4);
    }
    HostFramebuffer edit = Filled(320, 320, 0x123456);
    HDC dc = GdiCreateFramebufferDC(&edit, {0, 0}, nullptr, 0);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 320, 320, 0, 0, 32, 32, colourPlane.data(),
                  reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY),
        32);
    // Sample pixel (c, r) is the 10 x 10 cell at (10c, 10r): the top-left quarter is black
    // (x 16..31 of the screen, y 16..31), and so on.
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 159, 159), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 160, 0), RGB(128, 0, 0));
    EXPECT_EQ(GetPixel(dc, 0, 160), RGB(0, 0, 128));
    EXPECT_EQ(GetPixel(dc, 319, 319), RGB(128, 0, 128));
    DeleteDC(dc);
}

}  // namespace
