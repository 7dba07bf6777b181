// Pixel addressing, the header's byte layout and the palette lookup of the icon blocks.
#include "image/image.h"
#include "image/pixels.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using Block = std::array<BYTE, ICON_BITS_BYTES>;

struct CornerCase {
    int x, y;
    int colorByte;
    bool highNibble;
    int maskByte;
    int maskBit;
};

// Rows are stored bottom-up, 16 colour bytes and 4 mask bytes to a row, with the left pixel of a
// pair in the high nibble. So (8, 5) lies in stored row 31 - 5 = 26: colour byte 16 * 26 + 4 =
// 420, mask byte 512 + 4 * 26 + 1 = 617, bit 7.
const CornerCase kCorners[] = {
    {0, 0, 496, true, 636, 7},
    {31, 0, 511, false, 639, 0},
    {0, 31, 0, true, 512, 7},
    {31, 31, 15, false, 515, 0},
    {8, 5, 16 * 26 + 4, true, 512 + 4 * 26 + 1, 7},
};

TEST(PixelAddress, CornersReachTheirByteAndBitAndNothingElse)
{
    for (const CornerCase& c : kCorners) {
        Block bits{};
        SetColorIndex(c.x, c.y, bits.data(), 0xA);
        SetMaskBit(c.x, c.y, bits.data(), 1);
        for (int i = 0; i < ICON_BITS_BYTES; ++i) {
            BYTE expected = 0;
            if (i == c.colorByte) expected = c.highNibble ? 0xA0 : 0x0A;
            if (i == c.maskByte) expected = (BYTE)(1 << c.maskBit);
            ASSERT_EQ(bits[i], expected) << "pixel (" << c.x << "," << c.y << ") byte " << i;
        }
        EXPECT_EQ(GetColorIndex(c.x, c.y, bits.data()), 0xA);
        EXPECT_EQ(GetMaskBit(c.x, c.y, bits.data()), 1);
    }
}

// Pixels 4 and 5 of the top row share byte 16 * 31 + 2 = 498. Starting from 0xFF shows that the
// old nibble is cleared first: merely OR-ing in 9 would leave 0xFF.
TEST(PixelAddress, SettingOneNibbleKeepsTheOther)
{
    Block bits;
    bits.fill(0xFF);
    SetColorIndex(4, 0, bits.data(), 9);
    EXPECT_EQ(bits[498], 0x9F);
    SetColorIndex(5, 0, bits.data(), 9);
    EXPECT_EQ(bits[498], 0x99);
    Block other;
    other.fill(0xFF);
    SetColorIndex(5, 0, other.data(), 9);
    EXPECT_EQ(other[498], 0xF9);
}

// 0x55 is 01010101. Flag 2 sets bit 7 and gives 0xD5, where storing just the flag's low bit would
// change nothing. Clearing bit 6 gives 0x95, clearing bit 5, already clear, changes nothing, and
// clearing bit 0 gives 0x94.
TEST(PixelAddress, MaskFlagIsAnyNonZeroAndKeepsNeighbours)
{
    Block bits{};
    bits[636] = 0x55;
    SetMaskBit(0, 0, bits.data(), 2);
    EXPECT_EQ(bits[636], 0xD5);
    SetMaskBit(1, 0, bits.data(), 0);
    EXPECT_EQ(bits[636], 0x95);
    SetMaskBit(2, 0, bits.data(), 0);
    EXPECT_EQ(bits[636], 0x95);
    SetMaskBit(7, 0, bits.data(), 0);
    EXPECT_EQ(bits[636], 0x94);
}

// The whole picture is written before it is read back, so a pixel that overwrites another one is
// caught.
TEST(PixelAddress, EveryPixelRoundTripsIndependently)
{
    Block bits{};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            SetColorIndex(x, y, bits.data(), (x * 7 + y * 3) & 15);
            SetMaskBit(x, y, bits.data(), (x ^ y) & 1);
        }
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(GetColorIndex(x, y, bits.data()), (x * 7 + y * 3) & 15);
            ASSERT_EQ(GetMaskBit(x, y, bits.data()), (x ^ y) & 1);
        }
}

TEST(MonoBuffer, RowsRunTopDown)
{
    // Unlike the mask inside an icon block, this buffer has its top row first: (10, 2) is byte 4 *
    // 2 + 1 = 9, bit 7 - 2 = 5, hence 0x20.
    BYTE mono[MONO_BYTES] = {};
    mono[0] = 0x80;          // (0, 0)
    mono[4 * 31 + 3] = 1;    // (31, 31)
    mono[4 * 2 + 1] = 0x20;  // (10, 2)
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            bool set = (x == 0 && y == 0) || (x == 31 && y == 31) || (x == 10 && y == 2);
            ASSERT_EQ(GetMonoBit(x, y, mono), set ? 1 : 0) << x << "," << y;
        }
}

TEST(BlankImage, IsWhiteOpaqueWithTheDefaultHeader)
{
    Block bits{};
    FillBlankBits(bits.data());
    for (int i = 0; i < ICON_BITS_BYTES; ++i) ASSERT_EQ(bits[i], i < 512 ? 0xFF : 0x00) << i;
    EXPECT_TRUE(IsBlankBits(bits.data()));
    SetMaskBit(3, 3, bits.data(), 1);
    EXPECT_FALSE(IsBlankBits(bits.data()));

    BYTE header[ICON_HEADER_BYTES];
    std::memset(header, 0xEE, sizeof header);
    FillIconHeader(header, DefaultColorTable);
    static const BYTE info[40] = {40, 0, 0, 0, 32, 0, 0, 0, 32, 0, 0, 0, 1, 0, 4, 0};
    EXPECT_EQ(std::memcmp(header, info, 40), 0);
    static const BYTE greyAndWhite[] = {0x80, 0x80, 0x80, 0, 0xC0, 0xC0, 0xC0, 0};
    EXPECT_EQ(std::memcmp(header + 40 + 4 * 7, greyAndWhite, 8), 0);
    // Table entries hold blue, green, red and a reserved byte, so dark red, entry 1 at 40 + 4, has
    // its 0x80 in the third byte.
    static const BYTE darkRed[] = {0, 0, 0x80, 0};
    EXPECT_EQ(std::memcmp(header + 44, darkRed, 4), 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(HeaderColor(header, i), DefaultColorTable[i]);
}

TEST(HeaderColor, ReservedByteIsIgnored)
{
    // A COLORREF has blue in bits 16 to 23 and red in its low byte, so 12 34 56 reads as
    // 0x00123456. The 0xFF must not reach the top byte: ColorIndexOf matches the full value and
    // takes 0x01000000 for white, not black.
    BYTE header[ICON_HEADER_BYTES] = {};
    BYTE* q = header + 40 + 4 * 3;
    q[0] = 0x12;
    q[1] = 0x34;
    q[2] = 0x56;
    q[3] = 0xFF;
    EXPECT_EQ(HeaderColor(header, 3), 0x00123456u);
}

// The palette in use starts as the built-in one.
TEST(ColorIndexOf, ExactMatchOrWhite)
{
    // clang-format off
    struct { COLORREF color; int index; } cases[] = {
        {0x000000, 0}, {0x808080, 7}, {0xC0C0C0, 8}, {0xFFFFFF, 15},
        {0x010101, 15}, {0x01000000, 15}, {0x0000FF, 9},
    };
    // clang-format on
    for (auto c : cases) EXPECT_EQ(ColorIndexOf(c.color), c.index) << std::hex << c.color;
}

// Starting from white, index 7 may turn up just at the two masked corners, and the mask itself
// must come through unchanged.
TEST(RecolorTransparentBits, TouchesOnlyTransparentPixels)
{
    Block bits{};
    FillBlankBits(bits.data());
    SetMaskBit(0, 0, bits.data(), 1);
    SetMaskBit(31, 31, bits.data(), 1);
    RecolorTransparentBits(bits.data(), 7);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            bool t = (x == 0 && y == 0) || (x == 31 && y == 31);
            ASSERT_EQ(GetColorIndex(x, y, bits.data()), t ? 7 : 15);
            ASSERT_EQ(GetMaskBit(x, y, bits.data()), t ? 1 : 0);
        }
}

}  // namespace
