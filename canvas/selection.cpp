// The select tool's rectangle as a selection: its cells, the end of the select drag, and the
// Edit menu's Cut, Copy and Paste items that follow it.
#include "canvas/selection.h"

#include "canvas/canvas.h"
#include "records/ids.h"
#include "records/layout.h"
#include "records/marquee.h"
#include "records/state.h"
#include "win/windows.h"

#include <algorithm>

namespace {

int CellOf(int pixel, int cellSize) { return std::clamp(pixel / cellSize, 0, 31); }

}  // namespace

SelectionCells CellsOfRect(const SHORT* rect, int cellSize)
{
    int size = std::max(cellSize, 1);
    int x1 = std::min(rect[0], rect[2]), x2 = std::max(rect[0], rect[2]);
    int y1 = std::min(rect[1], rect[3]), y2 = std::max(rect[1], rect[3]);
    SelectionCells s{CellOf(x1, size), CellOf(y1, size), CellOf(x2, size), CellOf(y2, size), 0, 0};
    s.width = s.right - s.left + 1;
    s.height = s.bottom - s.top + 1;
    return s;
}

SelectionCells PasteCover(const SelectionCells& selection, int bitmapWidth, int bitmapHeight, int pasteMode)
{
    SelectionCells cover = selection;
    if (pasteMode != 2) {
        cover.width = std::clamp(bitmapWidth, 0, selection.width);
        cover.height = std::clamp(bitmapHeight, 0, selection.height);
        cover.right = cover.left + cover.width - 1;
        cover.bottom = cover.top + cover.height - 1;
    }
    return cover;
}

void ComposePasteLines(char* line1, char* line2, int bitmapWidth, int bitmapHeight, int width, int height)
{
    // Composed in full, then held to the 60 characters of each line's buffer.
    char text[WSPRINTF_MAX];
    wsprintf(text, "The Clipboard bitmap's dimensions (%dx%d) are", bitmapWidth, bitmapHeight);
    lstrcpyn(line1, text, PASTE_LINE_CHARS);
    wsprintf(text, "not the same as the destination image!! (%dx%d)", width, height);
    lstrcpyn(line2, text, PASTE_LINE_CHARS);
}

SelectionCells CurrentSelectionCells() { return CellsOfRect(EditorState.RubberBand, LayoutMetrics.CellSize); }

void SetSelectionItems(UINT cutAndCopy, UINT paste)
{
    HMENU menu = GetMenu(MainWindow);
    EnableMenuItem(menu, IDM_CUT, MF_BYCOMMAND | cutAndCopy);
    EnableMenuItem(menu, IDM_COPY, MF_BYCOMMAND | cutAndCopy);
    EnableMenuItem(menu, IDM_PASTE, MF_BYCOMMAND | paste);
}

void FinishSelection(HWND editWindow)
{
    const SHORT* r = EditorState.RubberBand;
    if (r[0] == r[2] || r[1] == r[3]) {
        ToggleMarquee(editWindow);  // an empty rectangle: erase what the drag drew
        return;
    }
    SetSelectionItems(MF_ENABLED, IsClipboardFormatAvailable(CF_BITMAP) ? MF_ENABLED : MF_GRAYED);
}
