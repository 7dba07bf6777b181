// The colour state: the colours of both mouse buttons and the screen colour, their brushes,
// and the three operations that choose them. The indicator and colour button windows are
// created with the palette's buttons; until then their handles are 0.
#pragma once

#include "win/windows.h"

extern HWND LeftIndicator, RightIndicator, ScreenIndicator;
extern HWND ColorButtons[16];

// Each takes a colour button's ID (IDC_COLOR0 + index), so that the callers of Clear and
// Restore can choose the colours in use again after the palette changed.
void SetLeftColor(int buttonId);
void SetRightColor(int buttonId);
void SetScreenColor(int buttonId);

// The colour a tool paints with while `button` (1 left, 2 right, 0 none) holds or ends its
// action: the screen colour in screen mode, whichever button; else that button's colour.
// FALSE, with nothing written, for no button outside screen mode.
BOOL ToolColor(int button, int* colorIndex, HBRUSH* brush);

// Makes the three brushes from the current colours; DeleteColorBrushes frees them.
void CreateColorBrushes();
void DeleteColorBrushes();

// Chooses the three colours in use again by their indices, after the palette changed, so
// that the indicators and brushes show the new palette's entries.
void ReapplyColors();
