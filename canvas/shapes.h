// The shape tools: the rubber band's preview on the edit window, the four figure drawers
// and the commit of a figure into WorkImage.
#pragma once

#include "win/windows.h"

// Move the free corner of a line, rounded rectangle or ellipse drag to (x, y): each erases
// the old preview and draws the new one by inversion on the edit window.
void TrackLine(HWND editWindow, int x, int y);
void TrackRoundRect(HWND editWindow, int x, int y);
void TrackEllipse(HWND editWindow, int x, int y);

// The drawers draw RubberBand, converted to icon pixels, with the pen and brush dc holds.
typedef void (*ShapeDrawer)(HDC dc);
void DrawLineShape(HDC dc);
void DrawRectShape(HDC dc);
void DrawRoundRectShape(HDC dc);
void DrawEllipseShape(HDC dc);

// Draws the figure at icon size in ColorTable[colorIndex] (filled 1: with its inside) and
// takes it into WorkImage: every pixel the figure covers gets the colour and the mask of
// ScreenMode; every other pixel keeps its index and mask. Asks the edit and sample windows
// to repaint.
void CommitShape(int colorIndex, int filled, ShapeDrawer drawer);

// The pen width of the current tool's figures: LineWidth + 1 when it draws with the line
// width, else 1.
int ShapePenWidth();
