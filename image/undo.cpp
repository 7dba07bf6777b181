// One level of undo, and the copies between image slots.
#include "image/image.h"

#include "records/ids.h"
#include "records/state.h"

#include <cstring>

namespace {

void SetUndoItem(UINT state) { EnableMenuItem(GetMenu(MainWindow), IDM_UNDO, MF_BYCOMMAND | state); }

}  // namespace

void CopyBits(HGLOBAL destination, HGLOBAL source)
{
    LockedBlock to(destination), from(source);
    std::memcpy(to.bytes, from.bytes, ICON_BITS_BYTES);
}

void CopyImageSlot(IconImage* destination, const IconImage* source)
{
    {
        LockedBlock to(destination->header), from(source->header);
        std::memcpy(to.bytes, from.bytes, ICON_HEADER_BYTES);
    }
    CopyBits(destination->bits, source->bits);
}

// An edit whose undo block cannot be had goes ahead; it only cannot be undone.
void SaveUndo()
{
    if (!UndoBits) {
        UndoBits = GlobalAlloc(GMEM_MOVEABLE, ICON_BITS_BYTES);
        if (!UndoBits) {
            ReportError("Unable to allocate memory for undo bitmap array");
            return;
        }
    }
    CopyBits(UndoBits, WorkImage.bits);
    SetUndoItem(MF_ENABLED);
}

void UndoEdit()
{
    if (!UndoBits) return;
    // The repaint draws the image without the marquee.
    EditorState.SelectionShown = 0;
    GlobalFree(WorkImage.bits);
    WorkImage.bits = UndoBits;
    UndoBits = 0;
    RecolorTransparent();  // the screen colour may have changed since the copy
    RepaintImage(false);
    SetUndoItem(MF_GRAYED);
}

void DiscardUndo()
{
    if (!UndoBits) return;
    GlobalFree(UndoBits);
    UndoBits = 0;
    SetUndoItem(MF_GRAYED);
}
