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

// The screen's pixels in an area inside it, as 0x00RRGGBB, read from the root window as
// another program would; false when the area cannot be read.
bool X11InspectScreen(const char* display, const HostRect& area, std::vector<HostPixel>* pixels);

// Takes a selection (CLIPBOARD, or CLIPBOARD_MANAGER as a clipboard manager that never
// answers a hand-over) with a window that never answers a request; returns once it owns it,
// or false. The owner lives until the process ends.
bool X11InspectHoldSilent(const char* display, const char* selection);

// Whether some window owns the selection.
bool X11InspectOwned(const char* display, const char* selection);

// A clipboard manager for one hand-over: owns CLIPBOARD_MANAGER, calls ready, and when a
// program asks it to SAVE_TARGETS reads that program's image/png from CLIPBOARD into the
// file at path, then answers. False when it cannot own the selection, or when no hand-over
// came within the seconds given or it could not be read.
bool X11InspectKeepClipboard(const char* display, const std::string& path, int seconds, void (*ready)());

// Watches the display's bell while ring runs and up to the seconds given after: true when
// the server rang it (an XKB bell notification), as a desktop's sound or flash would see.
bool X11InspectBell(const char* display, void (*ring)(), int seconds);

// Sends the window manager's _NET_WM_PING to a window and waits up to the seconds given for
// its answer on the root window; false when none came.
bool X11InspectPing(const char* display, unsigned long window, int seconds);

// Drags files onto a window as a file manager does (XDND with the text/uri-list given) and
// drops them when the window accepts: Taken when it took them, Refused when it refused
// the drag or the drop, NoAnswer when it did not answer within the seconds given.
enum class X11DropResult { Taken, Refused, NoAnswer };
X11DropResult X11InspectDrop(
    const char* display, unsigned long window, int rootX, int rootY, const std::string& uriList, int seconds);
