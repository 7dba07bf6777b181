// Restore to the image as last loaded or saved, and the tests for unsaved changes.
#include "image/image.h"

#include "records/state.h"

#include <cstring>

// Restore takes no undo copy and leaves the undo state and the selection alone.
bool RestoreImage()
{
    if (!(SavedImage.flags & SLOT_HAS_BUFFERS)) return false;
    bool paletteChanged = false;
    {
        LockedBlock to(WorkImage.header), from(SavedImage.header);
        std::memcpy(to.bytes, from.bytes, ICON_HEADER_BYTES);
        for (int i = 0; i < 16; ++i) {
            COLORREF color = HeaderColor(to.bytes, i);
            if (ColorTable[i] != color) {
                ColorTable[i] = color;
                paletteChanged = true;
            }
        }
    }
    CopyBits(WorkImage.bits, SavedImage.bits);
    RecolorTransparent();
    RepaintImage(paletteChanged);
    return paletteChanged;
}

int CompareWithSaved()
{
    if (!(SavedImage.flags & SLOT_HAS_BUFFERS)) return 0;
    LockedBlock workBits(WorkImage.bits), savedBits(SavedImage.bits);
    if (std::memcmp(workBits.bytes, savedBits.bytes, ICON_BITS_BYTES) != 0) return 1;
    LockedBlock workHeader(WorkImage.header), savedHeader(SavedImage.header);
    return std::memcmp(workHeader.bytes, savedHeader.bytes, ICON_HEADER_BYTES) != 0;
}

// An untitled image is changed unless it is blank; its header is not looked at.
bool ImageChanged()
{
    if (SavedImage.flags & SLOT_HAS_BUFFERS) return CompareWithSaved() == 1;
    LockedBlock bits(WorkImage.bits);
    return !IsBlankBits(bits.bytes);
}
