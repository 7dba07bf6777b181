// The X11 host's entry point.
#include "win/host/x11/x11.h"

const HostDriver* X11Start(const char* display, std::string* error)
{
    *error = "This build has no X11 display support yet.";
    return nullptr;
}
