// The byte layout of the icon's blocks and the pixel operations on them: pure logic on
// plain byte blocks, with no window and no memory service.
#pragma once

#include "win/windef.h"

// ---- Byte layout of the blocks --------------------------------------------------------

constexpr int ICON_SIDE = 32;
constexpr int ICON_COLOR_BYTES = 512;  // colour plane, 4 bits a pixel, bottom-up rows of 16
constexpr int ICON_MASK_BYTES = 128;   // mask plane, 1 bit a pixel, bottom-up rows of 4
constexpr int ICON_BITS_BYTES = ICON_COLOR_BYTES + ICON_MASK_BYTES;  // an IconBits block: 640
constexpr int ICON_INFO_BYTES = 40;                                  // the BITMAPINFOHEADER
constexpr int ICON_HEADER_BYTES = ICON_INFO_BYTES + 16 * 4;          // an IconHeader block: 104
constexpr int MONO_BYTES = 128;                                      // a 32 x 32 monochrome bitmap, top-down rows of 4

// Offsets of the BITMAPINFOHEADER fields inside an IconHeader block.
// clang-format off
enum IconHeaderField {
    HDR_SIZE = 0, HDR_WIDTH = 4, HDR_HEIGHT = 8, HDR_PLANES = 12, HDR_BITCOUNT = 14,
    HDR_COMPRESSION = 16, HDR_SIZEIMAGE = 20, HDR_CLRUSED = 32, HDR_PALETTE = 40,
};
// clang-format on

// ---- Pixel access (pure; x, y in 0..31, index in 0..15, unchecked) --------------------

int GetColorIndex(int x, int y, const BYTE* bits);
void SetColorIndex(int x, int y, BYTE* bits, int index);
int GetMaskBit(int x, int y, const BYTE* bits);
void SetMaskBit(int x, int y, BYTE* bits, int flag);
int GetMonoBit(int x, int y, const BYTE* mono);

// Little-endian fields and palette entries of a header block.
DWORD HeaderDword(const BYTE* header, int offset);
WORD HeaderWord(const BYTE* header, int offset);
void SetHeaderDword(BYTE* header, int offset, DWORD value);
COLORREF HeaderColor(const BYTE* header, int entry);
void SetHeaderColor(BYTE* header, int entry, COLORREF color);

// A blank image: every pixel white (15) and opaque.
void FillBlankBits(BYTE* bits);
bool IsBlankBits(const BYTE* bits);
// The header of a new image (biSize 40, 32 x 32, one plane, 4 bits) with the given palette.
void FillIconHeader(BYTE* header, const COLORREF* palette);
// Every transparent pixel's colour nibble becomes index.
void RecolorTransparentBits(BYTE* bits, int index);

// ---- The built-in palette --------------------------------------------------------------

extern const COLORREF DefaultColorTable[16];

// ---- Whole-image geometry (pure) ----------------------------------------------------------

enum BitsTransform { TRANSFORM_FLIP_HORIZONTAL, TRANSFORM_FLIP_VERTICAL, TRANSFORM_ROTATE_LEFT };
// Writes every pixel of source, colour and mask together, to its new place in destination.
void TransformBits(BYTE* destination, const BYTE* source, BitsTransform transform);
// Fills the 4-connected region of cells of the start cell's colour with fillColor, each
// filled cell opaque, or transparent when screenMode is not 0. Returns the number of cells
// filled: 0 when the start cell already holds fillColor.
int FloodFillBits(BYTE* bits, int x, int y, int fillColor, int screenMode);
