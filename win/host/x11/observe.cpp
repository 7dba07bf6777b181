// Views of a display from a separate connection, for tests and the probe tool.
#include "win/host/x11/observe.h"

#include "win/host/x11/pixel_format.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <poll.h>

#include <chrono>
#include <cstdio>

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

bool X11InspectScreen(const char* display, const HostRect& area, std::vector<HostPixel>* pixels)
{
    Display* d = XOpenDisplay(display);
    if (!d) return false;
    int w = area.right - area.left, h = area.bottom - area.top;
    Visual* visual = DefaultVisual(d, DefaultScreen(d));
    X11PixelFormat format;
    XImage* image = nullptr;
    if (w > 0 && h > 0 && X11FormatFromMasks(visual->red_mask, visual->green_mask, visual->blue_mask, 32, &format))
        image = XGetImage(d, DefaultRootWindow(d), area.left, area.top, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (image) {
        pixels->resize((size_t)w * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                (*pixels)[(size_t)y * w + x] = X11UnpackPixel(format, (uint32_t)XGetPixel(image, x, y));
        XDestroyImage(image);
    }
    XCloseDisplay(d);
    return image != nullptr;
}

bool X11InspectHoldSilent(const char* display, const char* selection)
{
    Display* d = XOpenDisplay(display);  // kept open: the owner must outlive this call
    if (!d) return false;
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    Atom atom = XInternAtom(d, selection, False);
    XSetSelectionOwner(d, atom, w, CurrentTime);
    bool owned = XGetSelectionOwner(d, atom) == w;
    XSync(d, False);
    return owned;
}

bool X11InspectOwned(const char* display, const char* selection)
{
    Display* d = XOpenDisplay(display);
    if (!d) return false;
    bool owned = XGetSelectionOwner(d, XInternAtom(d, selection, False)) != None;
    XCloseDisplay(d);
    return owned;
}

namespace {

// The next event within the deadline; false when none came.
bool NextEventBefore(Display* d, std::chrono::steady_clock::time_point end, XEvent* e)
{
    while (!XPending(d)) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, (int)left.count());
    }
    XNextEvent(d, e);
    return true;
}

// Asks CLIPBOARD's owner for image/png and writes what it answers to the file.
bool SaveOwnersPng(Display* d, Window w, Time time, const std::string& path, std::chrono::steady_clock::time_point end)
{
    Atom clipboard = XInternAtom(d, "CLIPBOARD", False), png = XInternAtom(d, "image/png", False);
    Atom into = XInternAtom(d, "MORVANE_KEPT", False);
    XConvertSelection(d, clipboard, png, into, w, time);
    XEvent e;
    while (NextEventBefore(d, end, &e))
        if (e.type == SelectionNotify && e.xselection.requestor == w) break;
    if (e.type != SelectionNotify || e.xselection.property == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, into, 0, 1 << 24, True, AnyPropertyType, &type, &format, &count, &after, &data) !=
            Success ||
        !data)
        return false;
    FILE* out = std::fopen(path.c_str(), "wb");
    bool ok = out && format == 8 && std::fwrite(data, 1, count, out) == count;
    if (out) ok = std::fclose(out) == 0 && ok;
    XFree(data);
    return ok;
}

}  // namespace

bool X11InspectKeepClipboard(const char* display, const std::string& path, int seconds, void (*ready)())
{
    Display* d = XOpenDisplay(display);
    if (!d) return false;
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    Atom manager = XInternAtom(d, "CLIPBOARD_MANAGER", False), save = XInternAtom(d, "SAVE_TARGETS", False);
    XSetSelectionOwner(d, manager, w, CurrentTime);
    bool ok = XGetSelectionOwner(d, manager) == w;
    if (ok && ready) ready();
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool kept = false;
    XEvent e;
    while (ok && !kept && NextEventBefore(d, end, &e)) {
        if (e.type != SelectionRequest || e.xselectionrequest.selection != manager) continue;
        XSelectionRequestEvent r = e.xselectionrequest;
        kept = r.target == save && SaveOwnersPng(d, w, r.time, path, end);
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = d;
        reply.requestor = r.requestor;
        reply.selection = r.selection;
        reply.target = r.target;
        reply.property = kept ? r.property : None;
        reply.time = r.time;
        XSendEvent(d, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(d);
    }
    XCloseDisplay(d);
    return kept;
}

bool X11InspectBell(const char* display, void (*ring)(), int seconds)
{
    Display* d = XOpenDisplay(display);
    if (!d) return false;
    int opcode = 0, xkbEvent = 0, xkbError = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    bool rang = false;
    if (XkbQueryExtension(d, &opcode, &xkbEvent, &xkbError, &major, &minor) &&
        XkbSelectEvents(d, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask)) {
        XSync(d, False);
        ring();
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!rang && std::chrono::steady_clock::now() < end) {
            while (!rang && XPending(d)) {
                XEvent in;
                XNextEvent(d, &in);
                rang = in.type == xkbEvent && reinterpret_cast<XkbAnyEvent*>(&in)->xkb_type == XkbBellNotify;
            }
            pollfd fd{ConnectionNumber(d), POLLIN, 0};
            if (!rang) poll(&fd, 1, 50);
        }
    }
    XCloseDisplay(d);
    return rang;
}
