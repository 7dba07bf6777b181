// The marquee: the outline of RubberBand drawn on the edit window by inversion.
#pragma once

#include "win/windows.h"

// Draws or erases the outline (every call inverts it) and flips SelectionShown.
void ToggleMarquee(HWND window);
