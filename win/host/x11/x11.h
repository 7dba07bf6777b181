// The X11 host: the real desktop. One X window per top-level surface, frames from the window
// manager, framebuffers presented by damaged rectangles, the clipboard shared with other
// programs.
#pragma once

#include "win/host/host.h"

#include <string>

// Opens the display (nullptr: $DISPLAY) and returns the driver, or nullptr with a message
// for the user in *error when the display cannot be used.
const HostDriver* X11Start(const char* display, std::string* error);
