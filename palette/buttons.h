// What the three branches of the palette's buttons share: creating and subclassing an
// owner-drawn button, and the branches that CreateButtons, ORVBUTTONPROC and DrawButtonItem
// dispatch to by control ID.
#pragma once

#include "win/windows.h"

// The standard button procedure, saved when the first button is subclassed; every message
// of the 35 buttons reaches it after the program's own handling.
extern WNDPROC ButtonClassProc;

// Creates an owner-drawn child button of the main window at the rectangle of layout child
// `child` (records/layout.h), with `id` as its control ID; 0 when it cannot be created.
HWND CreatePaletteButton(HINSTANCE instance, int child, int id);
// Keeps the standard procedure of `button` and makes ORVBUTTONPROC its procedure.
void SubclassButton(HWND button);

// The colour half (palette/colors.cpp): the indicators, then the 16 colour buttons.
BOOL CreateColorWindows(HINSTANCE instance);
void ColorButtonRelease(int id, UINT message);
void IndicatorRelease(int id);
void DrawColorButton(const DRAWITEMSTRUCT* item);
void DrawIndicator(const DRAWITEMSTRUCT* item);

// The tool half (palette/tools.cpp): the 16 tool buttons.
BOOL CreateToolButtons(HINSTANCE instance);
void ToolButtonRelease(int id);

// Fills rect with a solid colour; when no brush can be made the colour is still shown,
// through an opaque text background.
void FillSolid(HDC dc, const RECT* rect, HBRUSH brush, COLORREF color);
