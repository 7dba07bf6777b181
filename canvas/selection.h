// The selection: its cells and the area a paste covers (pure integer arithmetic on the select
// tool's rectangle), the Paste Options dialog's controls and lines, and what Cut, Copy and
// Paste share on the program-wide image and menu.
#pragma once

#include "win/windows.h"

// The selection's cells, all inclusive and within 0..31, and its size in cells.
struct SelectionCells {
    int left, top, right, bottom;
    int width, height;
};

// The rectangle x1, y1, x2, y2 in edit-window pixels, put in order (as NormalizeRect does) and
// divided by cellSize
// (truncating toward zero); the rectangle itself is not changed. Cells outside the grid are
// held at its edge, so a damaged rectangle can never address a pixel outside the image.
SelectionCells CellsOfRect(const SHORT* rect, int cellSize);

// The cells of the selection that a bw x bh bitmap reaches: with stretch (pasteMode 2) the
// whole selection, otherwise (clip) its top-left min(w, bw) x min(h, bh) cells.
SelectionCells PasteCover(const SelectionCells& selection, int bitmapWidth, int bitmapHeight, int pasteMode);

// The Paste Options dialog's controls (the STRETCH_CLIP template).
constexpr int IDC_STRETCH = 1006;  // "Stretch/shrink Clipboard bitmap?"
constexpr int IDC_CLIP = 1007;     // "Clip Clipboard bitmap?"
constexpr int IDC_LINE1 = 1008;    // the two lines that give both sizes
constexpr int IDC_LINE2 = 1009;

// The first line of the Paste Options dialog, and its second (60 characters with the end).
constexpr int PASTE_LINE_CHARS = 60;
void ComposePasteLines(char* line1, char* line2, int bitmapWidth, int bitmapHeight, int width, int height);

// ---- What the selection's commands share -------------------------------------------------

// The selection of the program's RubberBand in cells of the edit grid.
SelectionCells CurrentSelectionCells();
// Draws the bitmap selected into source (bw x bh) into the cells of the selection that it
// covers by PasteMode, on a scratch bitmap compatible with sample, and takes their colours
// into WorkImage; every other pixel keeps its index and every mask bit stays. False when
// the scratch bitmap cannot be made.
bool PasteCells(HDC sample, HDC source, int bitmapWidth, int bitmapHeight, const SelectionCells& selection);
// Enables or grays Cut, Copy and Paste of the main window's menu.
void SetSelectionItems(UINT cutAndCopy, UINT paste);
