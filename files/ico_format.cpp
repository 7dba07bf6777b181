// The byte layout and the checks of the .ico file.
#include "files/ico_format.h"

#include "image/pixels.h"

#include <cstring>

IcoVerdict CheckIconDir(const BYTE* dir)
{
    if (HeaderWord(dir, 0) != 0 || HeaderWord(dir, 2) != 1) return ICO_NOT_ICON;
    return ICO_ACCEPTED;
}

IcoVerdict CheckIconEntry(const BYTE* entry)
{
    if (entry[ENTRY_COLORS] != 16) return ICO_NOT_16_COLOR;
    if (entry[ENTRY_WIDTH] != 32 || entry[ENTRY_HEIGHT] != 32) return ICO_NOT_32X32;
    return ICO_ACCEPTED;
}

DWORD EntryImageOffset(const BYTE* entry) { return HeaderDword(entry, ENTRY_OFFSET); }

IcoVerdict CheckImageHeader(const BYTE* header)
{
    bool plain = HeaderDword(header, HDR_SIZE) == ICON_INFO_BYTES && HeaderWord(header, HDR_PLANES) == 1 &&
                 HeaderWord(header, HDR_BITCOUNT) == 4 && HeaderDword(header, HDR_COMPRESSION) == 0;
    return plain ? ICO_ACCEPTED : ICO_NOT_16_COLOR;
}

void SetHeaderSizeFromEntry(BYTE* header, const BYTE* entry)
{
    SetHeaderDword(header, HDR_WIDTH, entry[ENTRY_WIDTH]);
    SetHeaderDword(header, HDR_HEIGHT, entry[ENTRY_HEIGHT]);
}

void ComposeIconFile(BYTE* file, const BYTE* header, const BYTE* bits)
{
    static const BYTE prefix[ICO_IMAGE_OFFSET] = {
        0, 0, 1, 0, 1, 0,                             // reserved, type icon, one image
        32, 32, 16, 0, 0, 0, 0, 0,                    // 32 x 32, 16 colours, planes and bits 0
        0xE8, 0x02, 0, 0, ICO_IMAGE_OFFSET, 0, 0, 0,  // 744 bytes at offset 22
    };
    std::memcpy(file, prefix, sizeof prefix);
    BYTE* image = file + ICO_IMAGE_OFFSET;
    std::memcpy(image, header, ICON_HEADER_BYTES);
    SetHeaderDword(image, HDR_HEIGHT, 2 * 32);
    // The file always carries 16 palette entries: a colour count read from another file
    // that says otherwise would make other programs decode the image wrongly, and the
    // reserved byte of every entry must be zero.
    DWORD colorsUsed = HeaderDword(image, HDR_CLRUSED);
    if (colorsUsed != 0 && colorsUsed != 16) SetHeaderDword(image, HDR_CLRUSED, 0);
    for (int i = 0; i < 16; ++i) image[HDR_PALETTE + 4 * i + 3] = 0;
    BYTE* planes = image + ICON_HEADER_BYTES;
    std::memcpy(planes, bits, ICON_BITS_BYTES);
    for (int y = 0; y < ICON_SIDE; ++y)
        for (int x = 0; x < ICON_SIDE; ++x)
            if (GetMaskBit(x, y, planes)) SetColorIndex(x, y, planes, 0);
}
