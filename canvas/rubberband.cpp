// The rubber band of the shape and select tools: the drag from a press to its release,
// its preview on the edit window, and what the release does with each tool.
#include "canvas/canvas.h"

#include "canvas/shapes.h"
#include "canvas/snap.h"
#include "records/ids.h"
#include "records/layout.h"
#include "records/marquee.h"
#include "records/state.h"

namespace {

// The rectangle tools and the select tool preview with the marquee, moved cell by cell.
void TrackMarquee(HWND editWindow, int x, int y)
{
    HideMarquee(editWindow);
    EditorState.RubberBand[2] = (SHORT)x;
    EditorState.RubberBand[3] = (SHORT)y;
    SnapRectToCells(EditorState.RubberBand, LayoutMetrics.CellSize);
    ToggleMarquee(editWindow);
}

struct ShapeCommit {
    int tool;
    int filled;
    ShapeDrawer drawer;
};

// clang-format off
const ShapeCommit kShapeCommits[] = {
    {IDT_LINE, 0, DrawLineShape},          {IDT_SLINE, 0, DrawLineShape},
    {IDT_SQUARE, 0, DrawRectShape},        {IDT_FSQUARE, 1, DrawRectShape},
    {IDT_RNDSQU, 0, DrawRoundRectShape},   {IDT_FRNDSQU, 1, DrawRoundRectShape},
    {IDT_CIRCLE, 0, DrawEllipseShape},     {IDT_FCIRCLE, 1, DrawEllipseShape},
};
// clang-format on

bool IsLineTool(int tool) { return tool == IDT_LINE || tool == IDT_SLINE; }

}  // namespace

void RubberBandStart(HWND, int button, int x, int y)
{
    if (EditorState.DragButton != 0) return;  // a drag is already running
    EditorState.DragButton = (SHORT)button;
    int cell = LayoutMetrics.CellSize;
    if (EditorState.CurrentTool == IDT_SLINE && cell > 0 && x >= 0 && y >= 0) {
        x = x / cell * cell;  // the snapped line starts at its cell's top-left pixel
        y = y / cell * cell;
    }
    SHORT* band = EditorState.RubberBand;
    band[0] = band[2] = (SHORT)x;
    band[1] = band[3] = (SHORT)y;
}

void RubberBandTrack(HWND editWindow, int x, int y)
{
    if (EditorState.DragButton == 0) return;
    switch (EditorState.CurrentTool) {
    case IDT_LINE:
    case IDT_SLINE:
    case IDT_RNDSQU:
    case IDT_FRNDSQU:
    case IDT_CIRCLE:
    case IDT_FCIRCLE: TrackShape(editWindow, x, y); break;
    case IDT_SELECT:
    case IDT_SQUARE:
    case IDT_FSQUARE: TrackMarquee(editWindow, x, y); break;
    default: break;
    }
}

// The line tools keep their raw press and release points (the snapped line its snapped
// ones); every other tool gets the snapped rectangle, normalised for the figures.
void RubberBandFinish(HWND editWindow, int button, int x, int y, int colorIndex)
{
    if (button != EditorState.DragButton) return;
    EditorState.DragButton = 0;
    int tool = EditorState.CurrentTool;
    if (tool != IDT_SELECT) HideMarquee(editWindow);  // the selection keeps its marquee
    SHORT* band = EditorState.RubberBand;
    band[2] = (SHORT)x;
    band[3] = (SHORT)y;
    if (!IsLineTool(tool)) SnapRectToCells(band, LayoutMetrics.CellSize);
    if (tool == IDT_SELECT) {
        FinishSelection(editWindow);
        return;
    }
    if (tool == IDT_SLINE) SnapLineEnd(band, x, y, LayoutMetrics.CellSize);
    for (const ShapeCommit& commit : kShapeCommits)
        if (commit.tool == tool) {
            if (!IsLineTool(tool)) NormalizeRect(band);
            CommitShape(colorIndex, commit.filled, commit.drawer);
        }
    InvalidateRect(editWindow, nullptr, FALSE);
}
