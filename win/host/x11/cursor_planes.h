// Windows monochrome cursors as the two bit planes of an X pixmap cursor. X cannot invert
// the screen under a cursor, so "invert" pixels become black with a white edge around them,
// which stays visible over any background. Free of X headers, for testing.
#pragma once

#include "win/host/host.h"

#include <cstdint>
#include <vector>

struct X11CursorPlanes {
    int width = 0, height = 0;    // rows of (width + 7) / 8 bytes, least significant bit first
    std::vector<uint8_t> source;  // 1: white (the foreground), 0: black
    std::vector<uint8_t> mask;    // 1: the cursor shows this pixel
};

// False when the cursor's planes do not match its size.
bool X11MakeCursorPlanes(const HostCursor& cursor, X11CursorPlanes* planes);
