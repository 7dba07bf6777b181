// Looking at a display from outside, over a connection of its own, as another program
// would: what tests and the probe tool use to see what the host did.
#pragma once

#include "win/host/host.h"

#include <string>

// The pointer's current image as the server shows it (XFixes): pixels 0xAARRGGBB.
struct X11CursorShot {
    int width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<uint32_t> argb;
};

bool X11InspectCursor(const char* display, X11CursorShot* shot);

// Takes CLIPBOARD with a window that never answers a request; returns once it owns it, or
// false. The owner lives until the process ends.
bool X11InspectHoldSilentClipboard(const char* display);
