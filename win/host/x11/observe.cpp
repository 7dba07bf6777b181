// Views of a display from a separate connection, for tests and the probe tool.
#include "win/host/x11/observe.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

bool X11InspectCursor(const char* display, X11CursorShot* shot)
{
    Display* d = XOpenDisplay(display);
    if (!d) return false;
    int event = 0, error = 0;
    XFixesCursorImage* image = XFixesQueryExtension(d, &event, &error) ? XFixesGetCursorImage(d) : nullptr;
    if (image) {
        shot->width = image->width;
        shot->height = image->height;
        shot->hotX = image->xhot;
        shot->hotY = image->yhot;
        shot->argb.assign(image->pixels, image->pixels + (size_t)image->width * image->height);  // longs
        XFree(image);
    }
    XCloseDisplay(d);
    return image != nullptr;
}

bool X11InspectHoldSilentClipboard(const char* display)
{
    Display* d = XOpenDisplay(display);  // kept open: the owner must outlive this call
    if (!d) return false;
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    XSetSelectionOwner(d, clipboard, w, CurrentTime);
    bool owned = XGetSelectionOwner(d, clipboard) == w;
    XSync(d, False);
    return owned;
}
