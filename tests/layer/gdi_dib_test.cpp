// Device-independent bitmaps: every depth, bottom-up rows, the source rectangle, stretching,
// scan-line ranges, and headers that do not describe their bits.
#include "win/gdi/dib_internal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include "tests/support/memory_dc.h"

namespace {

// A DIB: header, colour table and bits in one record.
struct Dib {
    // The header followed directly by the colour table. Being plain bytes, the block can be cut
    // short or given a header that contradicts it.
    std::vector<uint8_t> info;
    std::vector<uint8_t> bits;
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
    BITMAPINFOHEADER* Header() { return reinterpret_cast<BITMAPINFOHEADER*>(info.data()); }
};

// Colour i of the table is RGB(i * 10, 255 - i, 7).
Dib MakeDib(int w, int h, int bpp)
{
    Dib d;
    // Depths up to 8 index a table of 2^bpp entries; 24-bit pixels carry their own colour and have
    // no table.
    int colors = bpp <= 8 ? 1 << bpp : 0;
    d.info.resize(40 + 4 * colors);
    BITMAPINFOHEADER hdr{40, w, h, 1, (WORD)bpp, BI_RGB, 0, 0, 0, 0, 0};
    std::memcpy(d.info.data(), &hdr, 40);
    for (int i = 0; i < colors; ++i) {
        // RGBQUAD stores blue, green, red, so this is the colour TableColour gives. Red wraps at 8
        // bits in both: entry 200 has 2000 mod 256 = 208.
        RGBQUAD q{7, (BYTE)(255 - i), (BYTE)(i * 10), 0};
        std::memcpy(&d.info[40 + 4 * i], &q, 4);
    }
    // Rows are padded to whole 32-bit units: 3 pixels at 24 bits are 72 bits, which round up to 12
    // bytes.
    d.bits.assign((size_t)((w * bpp + 31) / 32 * 4) * h, 0);
    return d;
}

COLORREF TableColour(int i) { return RGB(i * 10, 255 - i, 7); }

// Sets pixel (x, row from the bottom) of a DIB to index v (or, at 24 bits, colour v).
void Put(Dib& d, int x, int scan, unsigned v)
{
    const BITMAPINFOHEADER& h = d.Info()->bmiHeader;
    // Must stay the same formula as in MakeDib, or rows would be written at the wrong offsets.
    size_t stride = (size_t)((h.biWidth * h.biBitCount + 31) / 32 * 4);
    uint8_t* row = &d.bits[scan * stride];
    switch (h.biBitCount) {
    // The leftmost pixel is the highest bit: x = 2 shifts by 5. This case and the 4-bit one OR
    // into the byte to keep its neighbours, so a pixel should be set only once, on zeroed bits.
    case 1: row[x / 8] |= (uint8_t)(v << (7 - x % 8)); break;
    // Even columns take the high half of the byte: 9 at x = 0 gives 0x90.
    case 4: row[x / 2] |= (uint8_t)(x % 2 ? v : v << 4); break;
    case 8: row[x] = (uint8_t)v; break;
    // A COLORREF has blue in its third byte and the file order is blue first, so RGB(1, 2, 3) is
    // stored as 3, 2, 1.
    case 24: row[3 * x] = (uint8_t)(v >> 16), row[3 * x + 1] = (uint8_t)(v >> 8), row[3 * x + 2] = (uint8_t)v; break;
    }
}

TEST(GdiDib, EveryDepthDrawsBottomUpRowsInTheirTableColours)
{
    struct Case {
        int bpp;
        unsigned a, b;  // pixel values at (0, bottom) and (2, top)
        COLORREF ca, cb;
    } cases[] = {
        {1, 1, 0, TableColour(1), TableColour(0)},
        {4, 9, 15, TableColour(9), TableColour(15)},
        {8, 200, 3, TableColour(200), TableColour(3)},
        {24, RGB(1, 2, 3), RGB(250, 0, 9), RGB(1, 2, 3), RGB(250, 0, 9)},
    };
    for (const Case& c : cases) {
        Dib d = MakeDib(3, 2, c.bpp);
        Put(d, 0, 0, c.a);  // scan line 0 is the bottom row
        Put(d, 2, 1, c.b);
        MemoryDc m(3, 2);
        // The return value is the number of scan lines, here both.
        EXPECT_EQ(SetDIBitsToDevice(m.dc, 0, 0, 3, 2, 0, 0, 0, 2, d.bits.data(), d.Info(), DIB_RGB_COLORS), 2) << c.bpp;
        EXPECT_EQ(GetPixel(m.dc, 0, 1), c.ca) << c.bpp;
        EXPECT_EQ(GetPixel(m.dc, 2, 0), c.cb) << c.bpp;
        EXPECT_EQ(StretchDIBits(m.dc, 0, 0, 3, 2, 0, 0, 3, 2, d.bits.data(), d.Info(), DIB_RGB_COLORS, SRCCOPY), 2);
        EXPECT_EQ(GetPixel(m.dc, 0, 1), c.ca) << c.bpp;
    }
}

TEST(GdiDib, StretchMagnifiesEachPixelIntoACell)
{
    Dib d = MakeDib(32, 32, 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) Put(d, x, y, (x + y) % 16);
    MemoryDc m(192, 192);
    EXPECT_EQ(StretchDIBits(m.dc, 0, 0, 192, 192, 0, 0, 32, 32, d.bits.data(), d.Info(), DIB_RGB_COLORS, SRCCOPY), 32);
    // Cells are 192 / 32 = 6 pixels wide and high. Steps of 5 and 7 share no factor with 6, so the
    // samples fall on every offset within a cell, its edges included.
    for (int y = 0; y < 192; y += 5)
        for (int x = 0; x < 192; x += 7) {
            // For example, (7, 10) gives ix = 1 and iy = 30, so the table index is 31 % 16 = 15.
            int ix = x / 6, iy = 31 - y / 6;  // image row 0 of the DIB is at the bottom
            ASSERT_EQ(GetPixel(m.dc, x, y), TableColour((ix + iy) % 16)) << x << "," << y;
        }
}

TEST(GdiDib, SourceRectangleCountsFromTheBottomLeft)
{
    Dib d = MakeDib(4, 4, 8);
    Put(d, 1, 0, 5);  // bottom row
    Put(d, 2, 3, 6);  // top row
    MemoryDc m(2, 2);
    // The bottom-left 2 x 2 block: its bottom row lands on destination row 1.
    StretchDIBits(m.dc, 0, 0, 2, 2, 0, 0, 2, 2, d.bits.data(), d.Info(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(GetPixel(m.dc, 1, 1), TableColour(5));
    // The top-right block.
    StretchDIBits(m.dc, 0, 0, 2, 2, 2, 2, 2, 2, d.bits.data(), d.Info(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(GetPixel(m.dc, 0, 0), TableColour(6));
}

TEST(GdiDib, SetDIBitsToDeviceDrawsOnlyTheScanLinesGiven)
{
    Dib d = MakeDib(2, 4, 8);
    // Gives each scan line a colour of its own, 10 to 13, so that a shifted line shows up.
    for (int s = 0; s < 4; ++s) Put(d, 0, s, 10 + s);
    MemoryDc m(2, 4);
    // Scan lines 1 and 2 only: the bits start at scan line 1.
    std::vector<uint8_t> part(d.bits.begin() + 4, d.bits.begin() + 12);
    EXPECT_EQ(SetDIBitsToDevice(m.dc, 0, 0, 2, 4, 0, 0, 1, 2, part.data(), d.Info(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(GetPixel(m.dc, 0, 3), 0u) << "scan line 0 not given";
    EXPECT_EQ(GetPixel(m.dc, 0, 2), TableColour(11));
    EXPECT_EQ(GetPixel(m.dc, 0, 1), TableColour(12));
    EXPECT_EQ(GetPixel(m.dc, 0, 0), 0u) << "scan line 3 not given";
}

TEST(GdiDib, HeadersThatDoNotDescribeTheirBitsAreRefused)
{
    struct Case {
        const char* what;
        // Changes a DIB that would otherwise draw, so the refusal can be put down to the named
        // defect.
        void (*spoil)(Dib&);
        size_t bitsSize;  // 0: the DIB's own size
    } cases[] = {
        {"header size too small", [](Dib& d) { d.Header()->biSize = 12; }, 0},
        {"header size beyond the block", [](Dib& d) { d.Header()->biSize = 4000; }, 0},
        {"depth 2", [](Dib& d) { d.Header()->biBitCount = 2; }, 0},
        {"depth 32", [](Dib& d) { d.Header()->biBitCount = 32; }, 0},
        {"two planes", [](Dib& d) { d.Header()->biPlanes = 2; }, 0},
        {"compressed", [](Dib& d) { d.Header()->biCompression = BI_RLE4; }, 0},
        {"negative width", [](Dib& d) { d.Header()->biWidth = -4; }, 0},
        {"negative height", [](Dib& d) { d.Header()->biHeight = -4; }, 0},
        {"zero width", [](Dib& d) { d.Header()->biWidth = 0; }, 0},
        {"more colours than the depth", [](Dib& d) { d.Header()->biClrUsed = 17; }, 0},
        {"wider than the bits", [](Dib& d) { d.Header()->biWidth = 400; }, 0},
        {"bits too short", [](Dib&) {}, 7},
        {"huge", [](Dib& d) { d.Header()->biWidth = d.Header()->biHeight = 1 << 20; }, 0},
    };
    for (const Case& c : cases) {
        // The starting point is 104 bytes of header and table and 16 bytes of bits. Against that,
        // 17 colours exceed the 16 of a 4-bit table, a width of 400 would need 800 bytes, and the
        // huge case 2^39, more than 32-bit arithmetic can hold.
        Dib d = MakeDib(4, 4, 4);
        c.spoil(d);
        MemoryDc m(4, 4);
        size_t bits = c.bitsSize ? c.bitsSize : d.bits.size();
        // The checked calls receive the real sizes of both blocks, so the header's claims can be
        // measured against them. Refusal is a return of 0 lines.
        EXPECT_EQ(StretchDIBitsChecked(m.dc, 0, 0, 4, 4, 0, 0, 4, 4, d.bits.data(), bits, d.Info(), d.info.size(),
                      DIB_RGB_COLORS, SRCCOPY),
            0)
            << c.what;
        EXPECT_EQ(SetDIBitsToDeviceChecked(
                      m.dc, 0, 0, 4, 4, 0, 0, 0, 4, d.bits.data(), bits, d.Info(), d.info.size(), DIB_RGB_COLORS),
            0)
            << c.what;
    }
}

TEST(GdiDib, PublicCallsTakeTheBitsSizeFromTheHeader)
{
    Dib d = MakeDib(4, 4, 4);
    MemoryDc m(4, 4);
    // MakeDib leaves this field 0, which the other tests draw with; a nonzero value is taken as
    // the size of the bits.
    d.Header()->biSizeImage = 8;  // says the bits are shorter than 4 rows of 4 bytes
    EXPECT_EQ(StretchDIBits(m.dc, 0, 0, 4, 4, 0, 0, 4, 4, d.bits.data(), d.Info(), DIB_RGB_COLORS, SRCCOPY), 0);
    d.Header()->biSizeImage = 16;
    EXPECT_EQ(StretchDIBits(m.dc, 0, 0, 4, 4, 0, 0, 4, 4, d.bits.data(), d.Info(), DIB_RGB_COLORS, SRCCOPY), 4);
    // Palette indices in place of table colours are refused even though the bits are valid, and so
    // are null bits or a null header below.
    EXPECT_EQ(StretchDIBits(m.dc, 0, 0, 4, 4, 0, 0, 4, 4, d.bits.data(), d.Info(), DIB_PAL_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(m.dc, 0, 0, 4, 4, 0, 0, 4, 4, nullptr, d.Info(), DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(m.dc, 0, 0, 4, 4, 0, 0, 4, 4, d.bits.data(), nullptr, DIB_RGB_COLORS, SRCCOPY), 0);
}

TEST(GdiDib, IndicesBeyondAShortTableAreBlack)
{
    Dib d = MakeDib(2, 1, 8);
    d.Header()->biClrUsed = 2;
    // Cuts the block to the two entries that biClrUsed promises, so entry 9 would lie beyond its
    // end.
    d.info.resize(40 + 8);
    Put(d, 0, 0, 1);
    Put(d, 1, 0, 9);
    MemoryDc m(2, 1);
    // Starts from white, so the 0 expected below proves that index 9 was painted black and not
    // skipped.
    SetPixel(m.dc, 1, 0, 0xFFFFFF);
    EXPECT_EQ(SetDIBitsToDeviceChecked(
                  m.dc, 0, 0, 2, 1, 0, 0, 0, 1, d.bits.data(), d.bits.size(), d.Info(), d.info.size(), DIB_RGB_COLORS),
        1);
    EXPECT_EQ(GetPixel(m.dc, 0, 0), TableColour(1));
    EXPECT_EQ(GetPixel(m.dc, 1, 0), 0u);
}

}  // namespace
