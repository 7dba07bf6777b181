// The drawing canvas: the edit window and its mouse protocol, the pencil, the rubber band of
// the shape and select tools, the selection with the clipboard, and screen capture.
#pragma once

#include "canvas/shapes.h"
#include "win/windows.h"

// ---- The edit window and what each tool does on it ---------------------------------------
LRESULT CALLBACK ORVEDITPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// How a drag's points are kept: as they are (the line), the start on a cell corner and the
// end in one of eight directions (the snapped line), or on whole cells (every other tool).
enum BandSnap { BAND_RAW, BAND_LINE_CELLS, BAND_CELLS };

// One row for each tool, slot k for tool IDT_LINE + k: what a press, a move with a button
// held and the release of that button do on the grid (each may be none), whether the press
// takes an undo copy, and for the drags their preview, snapping, figure and fill.
// Positions are edit-window client pixels; button is 1 (left) or 2 (right).
struct ToolActionRow {
    void (*press)(HWND editWindow, WORD keys, int x, int y, int button);
    void (*move)(HWND editWindow, WORD keys, int x, int y);
    void (*release)(HWND editWindow, int x, int y, int colorIndex, int button);
    bool takesUndo;
    void (*preview)(HWND editWindow, int x, int y);  // moves the drag's free corner to (x, y)
    BandSnap snap;
    ShapeDrawer drawer;  // the figure drawn into the image on release, or none
    int filled;
};
// The row of the current tool.
const ToolActionRow& CurrentToolActions();

// ---- Rubber band and shapes (edit-window client pixels, signed 16 bits) ----------------
void RubberBandStart(HWND editWindow, WORD keys, int x, int y, int button);
void RubberBandTrack(HWND editWindow, WORD keys, int x, int y);
void RubberBandFinish(HWND editWindow, int x, int y, int colorIndex, int button);
// The select tool's release: the drag ends in the marquee of the selection.
void SelectionDragFinish(HWND editWindow, int x, int y, int colorIndex, int button);
// The previews: the dotted or inverted rectangle, the line, the rounded rectangle and the
// ellipse, each erased and drawn again by inversion.
void TrackMarquee(HWND editWindow, int x, int y);
// Orders a rectangle's corners so that x1 <= x2 and y1 <= y2.
void NormalizeRect(SHORT* rect);

// ---- Selection and clipboard ------------------------------------------------------------
// Ends the select tool's drag: shows the marquee and sets Cut, Copy and Paste.
void FinishSelection(HWND editWindow);
void CopySelection(int mode);  // 1 cut, 2 copy
void PasteClipboard(HWND owner);
BOOL CALLBACK STRETCHCLIPDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Screen capture ---------------------------------------------------------------------
void BeginCapture();
void CaptureSample(HWND mainWindow, int x, int y);  // main-window client coordinates
void CaptureKey(int virtualKey);
void EndCapture();
