// The whole-image operations: flips, the quarter turn, the flood fill and Clear.
#include "image/image.h"

#include "records/layout.h"
#include "records/marquee.h"
#include "records/state.h"

#include <cstring>

namespace {

// The new pixels go into a new block, which then replaces WorkImage's.
void TransformImage(BitsTransform transform)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, ICON_BITS_BYTES);
    if (!block) {
        ReportError("Unable to allocate memory for flip bitmap array");
        return;
    }
    {
        LockedBlock to(block), from(WorkImage.bits);
        TransformBits(to.bytes, from.bytes, transform);
    }
    GlobalFree(WorkImage.bits);
    WorkImage.bits = block;
    RepaintImage(false);
}

}  // namespace

void FlipHorizontal() { TransformImage(TRANSFORM_FLIP_HORIZONTAL); }
void FlipVertical() { TransformImage(TRANSFORM_FLIP_VERTICAL); }
void RotateLeft() { TransformImage(TRANSFORM_ROTATE_LEFT); }

// The mouse position is taken as unsigned 16-bit, so a release left of or above the grid
// lands far outside it and fills nothing, like one right of or below it.
void FloodFill(WORD mouseX, WORD mouseY, int fillColor)
{
    int cell = LayoutMetrics.CellSize;
    if (cell <= 0) return;
    unsigned x = mouseX / (unsigned)cell, y = mouseY / (unsigned)cell;
    if (x >= ICON_SIDE || y >= ICON_SIDE) return;
    int filled;
    {
        LockedBlock bits(WorkImage.bits);
        filled = FloodFillBits(bits.bytes, (int)x, (int)y, fillColor, EditorState.ScreenMode);
    }
    if (filled) RepaintImage(false);
}

// Clear keeps SavedImage, the file name, the undo copy and the Restore item. The new blank
// blocks are made before the old ones go: when memory runs out the image stays whole, as
// it was, after the message.
bool ClearImage()
{
    HideMarquee(EditWindow);
    IconImage old = WorkImage;
    if (!CreateBlankImage()) {
        if (WorkImage.bits) GlobalFree(WorkImage.bits);
        WorkImage.bits = old.bits;
        WorkImage.header = old.header;
        return false;
    }
    GlobalFree(old.bits);
    GlobalFree(old.header);
    bool paletteChanged = std::memcmp(ColorTable, DefaultColorTable, sizeof ColorTable) != 0;
    std::memcpy(ColorTable, DefaultColorTable, sizeof ColorTable);
    RepaintImage(paletteChanged);
    return paletteChanged;
}
