// The rubber band of the shape and select tools: the drag from a press to its release,
// kept and snapped by the current tool's row, and what the release does with it.
#include "canvas/canvas.h"

#include "canvas/snap.h"
#include "records/layout.h"
#include "records/marquee.h"
#include "records/state.h"

namespace {

// False when button is not the one that began the drag.
bool EndDrag(int button)
{
    if (button != EditorState.DragButton) return false;
    EditorState.DragButton = 0;
    return true;
}

void SetBandEnd(BandSnap snap, int x, int y)
{
    SHORT* band = EditorState.RubberBand;
    band[2] = (SHORT)x;
    band[3] = (SHORT)y;
    if (snap == BAND_CELLS) SnapRectToCells(band, LayoutMetrics.CellSize);
    if (snap == BAND_LINE_CELLS) SnapLineEnd(band, x, y, LayoutMetrics.CellSize);
}

}  // namespace

// The rectangle tools and the select tool preview with the marquee, moved cell by cell.
void TrackMarquee(HWND editWindow, int x, int y)
{
    HideMarquee(editWindow);
    EditorState.RubberBand[2] = (SHORT)x;
    EditorState.RubberBand[3] = (SHORT)y;
    SnapRectToCells(EditorState.RubberBand, LayoutMetrics.CellSize);
    ToggleMarquee(editWindow);
}

void RubberBandStart(HWND, WORD, int x, int y, int button)
{
    if (EditorState.DragButton != 0) return;  // a drag is already running
    EditorState.DragButton = (SHORT)button;
    int cell = LayoutMetrics.CellSize;
    if (CurrentToolActions().snap == BAND_LINE_CELLS && cell > 0 && x >= 0 && y >= 0) {
        x = x / cell * cell;  // the snapped line starts at its cell's top-left pixel
        y = y / cell * cell;
    }
    SHORT* band = EditorState.RubberBand;
    band[0] = band[2] = (SHORT)x;
    band[1] = band[3] = (SHORT)y;
}

void RubberBandTrack(HWND editWindow, WORD, int x, int y)
{
    if (EditorState.DragButton == 0) return;
    void (*preview)(HWND, int, int) = CurrentToolActions().preview;
    if (preview) preview(editWindow, x, y);
}

// The figures of the rectangle tools are drawn from the normalised rectangle; the lines
// from their press and release points as kept.
void RubberBandFinish(HWND editWindow, int x, int y, int colorIndex, int button)
{
    if (!EndDrag(button)) return;
    HideMarquee(editWindow);
    const ToolActionRow& tool = CurrentToolActions();
    SetBandEnd(tool.snap, x, y);
    if (tool.drawer) {
        if (tool.snap == BAND_CELLS) NormalizeRect(EditorState.RubberBand);
        CommitShape(colorIndex, tool.filled, tool.drawer);
    }
    InvalidateRect(editWindow, nullptr, FALSE);
}

// The selection keeps the marquee its drag drew.
void SelectionDragFinish(HWND editWindow, int x, int y, int, int button)
{
    if (!EndDrag(button)) return;
    SetBandEnd(BAND_CELLS, x, y);
    FinishSelection(editWindow);
}
