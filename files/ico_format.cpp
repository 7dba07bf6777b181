// The byte layout and the checks of the .ico file.
#include "files/ico_format.h"

#include "image/pixels.h"

#include <algorithm>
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

void MendColorsUsed(BYTE* header)
{
    DWORD colorsUsed = HeaderDword(header, HDR_CLRUSED);
    if (colorsUsed != 0 && colorsUsed != 16) SetHeaderDword(header, HDR_CLRUSED, 0);
}

WORD IconCount(const BYTE* dir) { return HeaderWord(dir, 4); }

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
    MendColorsUsed(image);
    BYTE* planes = image + ICON_HEADER_BYTES;
    std::memcpy(planes, bits, ICON_BITS_BYTES);
    for (int y = 0; y < ICON_SIDE; ++y)
        for (int x = 0; x < ICON_SIDE; ++x)
            if (GetMaskBit(x, y, planes)) SetColorIndex(x, y, planes, 0);
}

namespace {

constexpr int kEntryBytesField = 8;  // dwBytesInRes
constexpr DWORD kEditedImageBytes = ICON_HEADER_BYTES + ICON_BITS_BYTES;

// Whether the entry's image lies wholly inside the kept file and has bytes at all.
bool ImageInside(const BYTE* entry, DWORD keptBytes)
{
    DWORD offset = EntryImageOffset(entry), size = HeaderDword(entry, kEntryBytesField);
    return size > 0 && offset <= keptBytes && size <= keptBytes - offset;
}

}  // namespace

std::vector<BYTE> ComposeIconFileKeeping(const BYTE* header, const BYTE* bits, const BYTE* kept, DWORD keptBytes)
{
    // The directory ends where the first image's bytes begin: a count larger than the
    // entries written there would take image bytes for entries.
    std::vector<const BYTE*> others;
    DWORD directoryEnd = keptBytes < ICO_IMAGE_OFFSET ? 0 : std::min(keptBytes, EntryImageOffset(kept + ICO_DIR_BYTES));
    for (DWORD i = 1; i < IconCount(kept) && ICO_DIR_BYTES + (i + 1) * ICO_ENTRY_BYTES <= directoryEnd; ++i) {
        const BYTE* entry = kept + ICO_DIR_BYTES + i * ICO_ENTRY_BYTES;
        if (!ImageInside(entry, keptBytes)) continue;
        others.push_back(entry);
        directoryEnd = std::min(directoryEnd, EntryImageOffset(entry));
    }
    DWORD directoryBytes = ICO_DIR_BYTES + ICO_ENTRY_BYTES * (DWORD)(1 + others.size());
    DWORD total = directoryBytes + kEditedImageBytes;
    for (const BYTE* entry : others) total += HeaderDword(entry, kEntryBytesField);
    std::vector<BYTE> file(total);
    BYTE single[ICO_FILE_BYTES];
    ComposeIconFile(single, header, bits);
    std::memcpy(file.data(), kept, 4);  // idReserved and idType as read (0 and 1)
    file[4] = (BYTE)(1 + others.size());  // idCount: at most the file's own, a WORD
    file[5] = (BYTE)((1 + others.size()) >> 8);
    std::memcpy(file.data() + ICO_DIR_BYTES, single + ICO_DIR_BYTES, ICO_ENTRY_BYTES);
    SetHeaderDword(file.data() + ICO_DIR_BYTES, ENTRY_OFFSET, directoryBytes);
    std::memcpy(file.data() + directoryBytes, single + ICO_IMAGE_OFFSET, kEditedImageBytes);
    DWORD at = directoryBytes + kEditedImageBytes;
    BYTE* entryOut = file.data() + ICO_DIR_BYTES + ICO_ENTRY_BYTES;
    for (const BYTE* entry : others) {
        DWORD size = HeaderDword(entry, kEntryBytesField);
        std::memcpy(entryOut, entry, ICO_ENTRY_BYTES);
        SetHeaderDword(entryOut, ENTRY_OFFSET, at);
        std::memcpy(file.data() + at, kept + EntryImageOffset(entry), size);
        at += size;
        entryOut += ICO_ENTRY_BYTES;
    }
    return file;
}
