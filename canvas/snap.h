// The shape tools' geometry: snapping a rubber-band rectangle to whole cells of the edit
// grid and a snapped line's end to one of eight directions. Pure integer functions on
// edit-window client pixels; a cell size below 1 (a grid too small to show) changes nothing.
#pragma once

#include "win/windef.h"

// rect is x1, y1, x2, y2, (x1, y1) the start corner. Makes it cover whole cells, from the
// first pixel of the lower cell to the last pixel of the higher one on each axis, keeping
// which corner is the start corner; both ends end up in cells 0..31.
void SnapRectToCells(SHORT* rect, int cellSize);

// Sets x2, y2 of rect from the pointer (x, y): the top-left pixel of the pointer's cell,
// moved onto the horizontal, vertical or 45-degree line through the snapped start (x1, y1)
// nearest to it. A pointer left of or above the grid counts as lying on its edge, so the
// end stays a cell corner in one of the eight directions.
void SnapLineEnd(SHORT* rect, int x, int y, int cellSize);
