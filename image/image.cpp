// The image slots and the operations that make their blocks.
#include "image/image.h"

#include "records/state.h"

#include <cstring>

// Holds the program-wide image records and makes, recolours and empties their movable memory
// blocks. New blocks are filled under a LockedBlock, which unlocks them when its scope ends.
// CreateBlankImage builds its header from the built-in palette, CreateTempHeader from the one in
// use. Both report a failed allocation themselves, so callers need only test the result.
IconImage WorkImage;
IconImage SavedImage;
HGLOBAL UndoBits;
COLORREF ColorTable[16];

namespace {

// Copied before any procedure runs, as the slots are zeroed before it.
bool StartWithBuiltInPalette()
{
    std::memcpy(ColorTable, DefaultColorTable, sizeof ColorTable);
    return true;
}
// Defining this constant is what runs the copy, during static initialisation.
const bool kPaletteStarted = StartWithBuiltInPalette();

}  // namespace

int ColorIndexOf(COLORREF color)
{
    for (int i = 0; i < 16; ++i)
        if (ColorTable[i] == color) return i;
    return 15;
}

void RecolorTransparent()
{
    LockedBlock bits(WorkImage.bits);
    if (bits.bytes) RecolorTransparentBits(bits.bytes, EditorState.ScreenColor);
}

BOOL CreateBlankImage()
{
    // The old handles are overwritten, not freed, so a caller replacing an image must keep them
    // first, as ClearImage does. If the header allocation then fails, the new bits stay in
    // WorkImage for the caller to free.
    WorkImage.bits = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, ICON_BITS_BYTES);
    if (!WorkImage.bits) {
        ReportError("Unable to allocate memory for icon bitmap array");
        return FALSE;
    }
    {
        LockedBlock bits(WorkImage.bits);
        FillBlankBits(bits.bytes);
    }
    WorkImage.header = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, ICON_HEADER_BYTES);
    if (!WorkImage.header) {
        ReportError("Unable to allocate memory for icon bitmap info");
        return FALSE;
    }
    LockedBlock header(WorkImage.header);
    FillIconHeader(header.bytes, DefaultColorTable);
    return TRUE;
}

// The caller owns the returned block; 0 means none was made.
HGLOBAL CreateTempHeader()
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, ICON_HEADER_BYTES);
    if (!block) {
        ReportError("Unable to allocate memory for temp bitmap info");
        return 0;
    }
    LockedBlock header(block);
    FillIconHeader(header.bytes, ColorTable);
    return block;
}

void EmptyImageSlot(IconImage* slot)
{
    if (slot->bits) GlobalFree(slot->bits);
    if (slot->header) GlobalFree(slot->header);
    // Zeroed handles make a second call on the same slot harmless.
    slot->bits = 0;
    slot->header = 0;
    slot->flags = 0;
    slot->name[0] = '\0';
    slot->dir[0] = '\0';
}

void RepaintImage(bool paletteChanged)
{
    if (paletteChanged) {
        Invalidate(MainWindow);
        return;
    }
    Invalidate(EditWindow);
    Invalidate(SampleWindow);
}
