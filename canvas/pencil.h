// The pencil: paints the square of cells under the pointer into WorkImage and straight onto
// the sample and edit windows, without a repaint.
#pragma once

#include "win/windows.h"

// keys is the mouse message's key state, (x, y) the point in edit-window client pixels.
// A point outside the grid paints nothing; so does a key state without either button
// outside screen mode (a release that was lost).
void PencilPaintAt(WORD keys, int x, int y);
// The image part: the square of (2 * half + 1) cells around the point's cell, cut to the
// grid, half being ToolLineWidth(); each pixel also set on sampleDc when one is given.
void PaintCellSquare(HDC sampleDc, int x, int y, int colorIndex);
