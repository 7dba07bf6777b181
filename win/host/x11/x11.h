// The X11 host: the real desktop. One X window per top-level surface, frames from the window
// manager, framebuffers presented by damaged rectangles, the clipboard shared with other
// programs.
#pragma once

#include "win/host/host.h"

#include <string>

// Opens the display (nullptr: $DISPLAY) and returns the driver, or nullptr with a message
// for the user in *error when the display cannot be used. A connection lost later ends the
// process with a message on standard error.
const HostDriver* X11Start(const char* display, std::string* error);
// Closes the display and forgets every surface (for tests that start the host again).
void X11Stop();
// Whether presenting goes through shared memory on this display (asking the server first if
// the host has not yet waited for input, which is when it otherwise asks).
bool X11UsesSharedMemory();
// Each framebuffer pixel shows as X11Scale() x X11Scale() screen pixels (1 before start).
int X11Scale();
