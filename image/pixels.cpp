// Pixel access on IconBits, header fields, and the palette's colour lookup.
#include "image/pixels.h"

#include <cstring>

namespace {

// Rows are stored bottom-up, two pixels to a byte: x = 5, y = 30 gives 16 * 1 + 2 = 18.
int ColorByte(int x, int y) { return 16 * (31 - y) + x / 2; }
// The mask plane follows the 512 colour bytes: x = 10, y = 31 gives 512 + 0 + 1 = 513.
int MaskByte(int x, int y) { return ICON_COLOR_BYTES + 4 * (31 - y) + x / 8; }
// The leftmost pixel of a byte is its highest bit, so x = 10 gives shift 5.
int BitShift(int x) { return 7 - (x % 8); }

}  // namespace

int GetColorIndex(int x, int y, const BYTE* bits)
{
    BYTE b = bits[ColorByte(x, y)];
    return (x & 1) ? (b & 0x0F) : (b >> 4);
}

void SetColorIndex(int x, int y, BYTE* bits, int index)
{
    // Two pixels share this byte, so the neighbour's nibble is kept; an index above 15 loses its
    // high bits.
    BYTE& b = bits[ColorByte(x, y)];
    if (x & 1)
        b = (BYTE)((b & 0xF0) | (index & 0x0F));
    else
        b = (BYTE)((b & 0x0F) | ((index << 4) & 0xF0));
}

int GetMaskBit(int x, int y, const BYTE* bits) { return (bits[MaskByte(x, y)] >> BitShift(x)) & 1; }

void SetMaskBit(int x, int y, BYTE* bits, int flag)
{
    BYTE m = (BYTE)(1 << BitShift(x));
    BYTE& b = bits[MaskByte(x, y)];
    b = flag ? (BYTE)(b | m) : (BYTE)(b & ~m);
}

// Monochrome rows run top-down, so y is not flipped here as it is in MaskByte.
int GetMonoBit(int x, int y, const BYTE* mono) { return (mono[4 * y + x / 8] >> BitShift(x)) & 1; }

DWORD HeaderDword(const BYTE* header, int offset)
{
    // Each byte is widened before its shift, so a high byte of 0x80 or more never reaches an int's
    // sign bit.
    return (DWORD)header[offset] | (DWORD)header[offset + 1] << 8 | (DWORD)header[offset + 2] << 16 |
           (DWORD)header[offset + 3] << 24;
}

WORD HeaderWord(const BYTE* header, int offset) { return (WORD)(header[offset] | header[offset + 1] << 8); }

void SetHeaderDword(BYTE* header, int offset, DWORD value)
{
    for (int i = 0; i < 4; ++i) header[offset + i] = (BYTE)(value >> (8 * i));
}

// An RGBQUAD is blue, green, red, reserved; the reserved byte is ignored.
COLORREF HeaderColor(const BYTE* header, int entry)
{
    const BYTE* q = header + HDR_PALETTE + 4 * entry;
    // A COLORREF keeps red in its low byte, so the blue byte stored first moves to bits 16 to 23.
    return (COLORREF)q[0] << 16 | (COLORREF)q[1] << 8 | q[2];
}

void SetHeaderColor(BYTE* header, int entry, COLORREF color)
{
    BYTE* q = header + HDR_PALETTE + 4 * entry;
    // The reserved fourth byte is left as it was; FillIconHeader has already zeroed it, which
    // matters because CompareWithSaved compares whole headers.
    q[0] = GetBValue(color);
    q[1] = GetGValue(color);
    q[2] = GetRValue(color);
}

void FillBlankBits(BYTE* bits)
{
    // 0xFF puts index 15 in both nibbles.
    std::memset(bits, 0xFF, ICON_COLOR_BYTES);
    std::memset(bits + ICON_COLOR_BYTES, 0x00, ICON_MASK_BYTES);
}

bool IsBlankBits(const BYTE* bits)
{
    for (int i = 0; i < ICON_BITS_BYTES; ++i)
        if (bits[i] != (i < ICON_COLOR_BYTES ? 0xFF : 0x00)) return false;
    return true;
}

void FillIconHeader(BYTE* header, const COLORREF* palette)
{
    std::memset(header, 0, ICON_HEADER_BYTES);
    SetHeaderDword(header, HDR_SIZE, ICON_INFO_BYTES);
    SetHeaderDword(header, HDR_WIDTH, ICON_SIDE);
    SetHeaderDword(header, HDR_HEIGHT, ICON_SIDE);
    // One byte is enough for these 16-bit fields, since the memset cleared their high bytes.
    header[HDR_PLANES] = 1;
    header[HDR_BITCOUNT] = 4;
    for (int i = 0; i < 16; ++i) SetHeaderColor(header, i, palette[i]);
}

void RecolorTransparentBits(BYTE* bits, int index)
{
    // Mask bits stay unchanged, so the same pixels can be recoloured again when the screen colour
    // changes.
    for (int y = 0; y < ICON_SIDE; ++y)
        for (int x = 0; x < ICON_SIDE; ++x)
            if (GetMaskBit(x, y, bits)) SetColorIndex(x, y, bits, index);
}

// ---- The built-in palette --------------------------------------------------------------

// clang-format off
const COLORREF DefaultColorTable[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};
// clang-format on
