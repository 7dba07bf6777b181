// The pixel writers: the 16 binary raster operations on colour and monochrome surfaces,
// SetPixel and GetPixel, and the byte layout of GetBitmapBits and SetBitmapBits.
#include "win/gdi/device_context.h"

#include <gtest/gtest.h>

#include <vector>
#include "tests/support/memory_dc.h"

namespace {

// The pen P = 0x0F0F0F on the destination D = 0x333333 (per byte: P = 00001111, D = 00110011).
struct Rop2Case {
    int rop;
    const char* name;
    COLORREF expected;
};
// clang-format off
const Rop2Case kRop2Cases[] = {
    {R2_BLACK, "BLACK", 0x000000},         {R2_NOTMERGEPEN, "NOTMERGEPEN", 0xC0C0C0},
    {R2_MASKNOTPEN, "MASKNOTPEN", 0x303030}, {R2_NOTCOPYPEN, "NOTCOPYPEN", 0xF0F0F0},
    {R2_MASKPENNOT, "MASKPENNOT", 0x0C0C0C}, {R2_NOT, "NOT", 0xCCCCCC},
    {R2_XORPEN, "XORPEN", 0x3C3C3C},       {R2_NOTMASKPEN, "NOTMASKPEN", 0xFCFCFC},
    {R2_MASKPEN, "MASKPEN", 0x030303},     {R2_NOTXORPEN, "NOTXORPEN", 0xC3C3C3},
    {R2_NOP, "NOP", 0x333333},             {R2_MERGENOTPEN, "MERGENOTPEN", 0xF3F3F3},
    {R2_COPYPEN, "COPYPEN", 0x0F0F0F},     {R2_MERGEPENNOT, "MERGEPENNOT", 0xCFCFCF},
    {R2_MERGEPEN, "MERGEPEN", 0x3F3F3F},   {R2_WHITE, "WHITE", 0xFFFFFF},
};
// clang-format on

TEST(GdiPixels, EveryBinaryRasterOperationOnColour)
{
    MemoryDc m(4, 1, 24);
    DeviceContext* dc = DcFromHandle(m.dc);
    for (const Rop2Case& c : kRop2Cases) {
        SetPixel(m.dc, 1, 0, 0x333333);
        SetROP2(m.dc, c.rop);
        DcPaintSpan(dc, 0, 1, 1, 0x0F0F0F);
        EXPECT_EQ(GetPixel(m.dc, 1, 0), c.expected) << c.name;
        EXPECT_EQ(GetPixel(m.dc, 0, 0), 0u) << c.name << " stays inside its span";
    }
}

TEST(GdiPixels, BinaryRasterOperationsOnMonochromeMapThePenFirst)
{
    // On a monochrome surface the pen is white (light grey) or black (dark red) first.
    struct Case {
        int rop;
        COLORREF pen, dst, expected;
        // clang-format off
    } cases[] = {
        {R2_COPYPEN, RGB(200, 200, 200), 0, 0xFFFFFF}, {R2_COPYPEN, RGB(128, 0, 0), 0xFFFFFF, 0},
        {R2_XORPEN, RGB(255, 255, 255), 0xFFFFFF, 0},  {R2_NOTXORPEN, 0, 0, 0xFFFFFF},
        {R2_NOTXORPEN, 0, 0xFFFFFF, 0},                {R2_NOT, RGB(1, 2, 3), 0, 0xFFFFFF},
        {R2_MERGEPEN, 0xFFFFFF, 0, 0xFFFFFF},          {R2_MASKPEN, 0xFFFFFF, 0, 0},
    };
    // clang-format on
    MemoryDc m(8, 2, 1);
    for (const Case& c : cases) {
        SetPixel(m.dc, 3, 1, c.dst);
        SetROP2(m.dc, c.rop);
        DcPaintPixel(DcFromHandle(m.dc), 3, 1, c.pen);
        EXPECT_EQ(GetPixel(m.dc, 3, 1), c.expected) << c.rop;
    }
}

TEST(GdiPixels, SetPixelReturnsTheColourSetAndIgnoresTheRasterOperation)
{
    MemoryDc colour(2, 2, 24), mono(2, 2, 1);
    SetROP2(colour.dc, R2_XORPEN);
    EXPECT_EQ(SetPixel(colour.dc, 1, 1, RGB(12, 34, 56)), RGB(12, 34, 56));
    EXPECT_EQ(GetPixel(colour.dc, 1, 1), RGB(12, 34, 56));
    EXPECT_EQ(SetPixel(mono.dc, 0, 0, RGB(250, 240, 230)), 0xFFFFFFu);
    EXPECT_EQ(SetPixel(mono.dc, 0, 1, RGB(20, 40, 60)), 0u);
    struct Outside {
        int x, y;
    } outside[] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {100000, 5}};
    for (const Outside& o : outside) {
        EXPECT_EQ(SetPixel(colour.dc, o.x, o.y, 0), CLR_INVALID) << o.x << "," << o.y;
        EXPECT_EQ(GetPixel(colour.dc, o.x, o.y), CLR_INVALID) << o.x << "," << o.y;
    }
}

TEST(GdiPixels, MonochromeBitsAreTopDownWordAlignedHighBitFirst)
{
    // 20 pixels wide: 3 bytes of pixels, padded to 4 per row.
    MemoryDc m(20, 3, 1);
    SetPixel(m.dc, 0, 0, 0xFFFFFF);
    SetPixel(m.dc, 9, 1, 0xFFFFFF);
    SetPixel(m.dc, 19, 2, 0xFFFFFF);
    std::vector<uint8_t> bits(12, 0xAA);
    EXPECT_EQ(GetBitmapBits(m.bitmap, (LONG)bits.size(), bits.data()), 12);
    const std::vector<uint8_t> expected = {0x80, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0x10, 0};
    EXPECT_EQ(bits, expected);
    BITMAP info{};
    GetObject(m.bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidthBytes, 4);
    // A short buffer gets what fits, and nothing beyond.
    std::vector<uint8_t> part(7, 0xEE);
    EXPECT_EQ(GetBitmapBits(m.bitmap, 5, part.data()), 5);
    EXPECT_EQ(part[4], 0);
    EXPECT_EQ(part[5], 0xEE);
}

TEST(GdiPixels, ColourBitsAreBlueGreenRedPerPixel)
{
    MemoryDc m(3, 2, 24);  // 9 bytes of pixels, padded to 10 per row
    SetPixel(m.dc, 0, 0, RGB(1, 2, 3));
    SetPixel(m.dc, 2, 1, RGB(0xAA, 0xBB, 0xCC));
    std::vector<uint8_t> bits(20, 0x55);
    EXPECT_EQ(GetBitmapBits(m.bitmap, 20, bits.data()), 20);
    EXPECT_EQ(bits[0], 3);
    EXPECT_EQ(bits[1], 2);
    EXPECT_EQ(bits[2], 1);
    EXPECT_EQ(bits[9], 0) << "padding";
    EXPECT_EQ(bits[16], 0xCC);
    EXPECT_EQ(bits[17], 0xBB);
    EXPECT_EQ(bits[18], 0xAA);
}

TEST(GdiPixels, CreateBitmapWithBitsAndSetBitmapBitsRoundTrip)
{
    const uint8_t rows[4] = {0xF0, 0x00, 0x0F, 0x00};  // 8 x 2: left half, then right half white
    HBITMAP bm = CreateBitmap(8, 2, 1, 1, rows);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    EXPECT_EQ(GetPixel(dc, 3, 0), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(dc, 4, 0), 0u);
    EXPECT_EQ(GetPixel(dc, 4, 1), 0xFFFFFFu);
    const uint8_t other[4] = {0x01, 0, 0x80, 0};
    EXPECT_EQ(SetBitmapBits(bm, 4, other), 4);
    EXPECT_EQ(GetPixel(dc, 7, 0), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(dc, 0, 1), 0xFFFFFFu);
    uint8_t back[4];
    EXPECT_EQ(GetBitmapBits(bm, 4, back), 4);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 4), std::vector<uint8_t>(other, other + 4));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bm);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 8, nullptr), nullptr) << "only 1 and 24 bits";
    EXPECT_EQ(CreateBitmap(-4, 4, 1, 1, nullptr), nullptr);
}

}  // namespace
