// The .ico file on byte buffers: the 6-byte file header, the 16-byte directory entry, the
// checks with which the reader accepts an image, and the 766 bytes the writer produces.
// Pure logic; ico_read.cpp and ico_write.cpp move these bytes through the file services.
#pragma once

#include "win/windef.h"

#include <vector>

constexpr int ICO_DIR_BYTES = 6;
constexpr int ICO_ENTRY_BYTES = 16;
constexpr int ICO_IMAGE_OFFSET = ICO_DIR_BYTES + ICO_ENTRY_BYTES;  // 22
constexpr int ICO_FILE_BYTES = 766;

// Offsets in the directory entry.
enum IcoEntryField { ENTRY_WIDTH = 0, ENTRY_HEIGHT = 1, ENTRY_COLORS = 2, ENTRY_OFFSET = 12 };

// What the reader's checks decide, in the order in which they are made.
enum IcoVerdict { ICO_ACCEPTED, ICO_NOT_ICON, ICO_NOT_16_COLOR, ICO_NOT_32X32 };

// idReserved must be 0 and idType 1 (icon); idCount is not examined.
IcoVerdict CheckIconDir(const BYTE* dir);
// The colour count (16) is tested before the size (32 x 32).
IcoVerdict CheckIconEntry(const BYTE* entry);
DWORD EntryImageOffset(const BYTE* entry);
// The bitmap header must describe what the 640 bytes hold: the 40-byte kind, one plane,
// 4 bits a pixel, uncompressed. Anything else is refused, so that nothing is ever drawn
// from bytes that are not there.
IcoVerdict CheckImageHeader(const BYTE* header);
// The header as held in memory: biWidth and biHeight from the entry (both 32).
void SetHeaderSizeFromEntry(BYTE* header, const BYTE* entry);

// The file always carries 16 palette entries: a colour count that says otherwise (8, say)
// would make every reader, ours included, take the pixels from the wrong place or draw
// indices past the count black. The reader and the writer both make such a count 0.
void MendColorsUsed(BYTE* header);

// The whole file for an image held in memory: the directory for one 32 x 32 16-colour
// image at offset 22, the header with biHeight 64 (both planes), the colour plane with 0
// under every transparent pixel, and the mask. The header keeps every field it was given,
// the palette's reserved bytes included, save the colour count (MendColorsUsed).
void ComposeIconFile(BYTE* file, const BYTE* header, const BYTE* bits);

// A file of several images keeps the others. `kept` is the file as it was read (its first
// entry is the image being edited); the result is its directory with the first entry
// written as ComposeIconFile writes it, then the edited image, then each other image whose
// bytes lie inside the kept file, byte for byte, in the order of the directory. The other
// entries keep every field but their offset. An entry whose bytes the kept file does not
// hold (a damaged directory) has no image to keep and is left out.
std::vector<BYTE> ComposeIconFileKeeping(const BYTE* header, const BYTE* bits, const BYTE* kept, DWORD keptBytes);
// idCount of a file's directory: the reader keeps the whole file when it is more than 1.
WORD IconCount(const BYTE* dir);
