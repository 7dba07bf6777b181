// Where the X11 host's scale comes from: MORVANE_SCALE, else the desktop's Xft.dpi in the
// resources of the root window (RESOURCE_MANAGER), read with Xrm.
#include "win/host/x11/x11_state.h"

#include <X11/Xresource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The value of Xft.dpi, or an empty text when the desktop sets none.
std::string XftDpi(Display* display)
{
    const char* resources = XResourceManagerString(display);
    if (!resources || !*resources) return "";
    XrmInitialize();
    XrmDatabase db = XrmGetStringDatabase(resources);
    if (!db) return "";
    char* type = nullptr;
    XrmValue value{};
    std::string dpi;
    if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
        dpi.assign(value.addr, strnlen(value.addr, value.size));
    XrmDestroyDatabase(db);
    return dpi;
}

}  // namespace

int X11ReadScale(Display* display)
{
    std::string dpi = XftDpi(display), warning;
    int scale = X11ChooseScale(std::getenv("MORVANE_SCALE"), dpi.empty() ? nullptr : dpi.c_str(), &warning);
    if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
    return scale;
}
