// The marquee: the outline of RubberBand drawn on the edit window by inversion.
#pragma once

#include "win/windows.h"

// Draws or erases the outline (every call inverts it) and flips SelectionShown.
void ToggleMarquee(HWND window);

// A selection is shown: the select tool is current and its marquee is drawn.
bool SelectionExists();
// Erases the outline from window if it is drawn, whichever tool drew it.
void HideMarquee(HWND window);
// Erases a shown selection from the edit window; a rectangle tool's outline stays.
void HideSelection();
// After the grid was painted over a drawn outline: draws it again, leaving the Edit menu
// as it is.
void RedrawMarquee(HWND window);
