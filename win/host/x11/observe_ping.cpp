// Pinging a window as a window manager does, from a connection of its own.
#include "win/host/x11/observe.h"

#include <X11/Xlib.h>

#include <poll.h>

#include <chrono>

bool X11InspectPing(const char* display, unsigned long window, int seconds)
{
    Display* d = XOpenDisplay(display);
    if (!d) return false;
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False), ping = XInternAtom(d, "_NET_WM_PING", False);
    const long stamp = 0x5eed;  // a time no event of the server carries here
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)ping;
    e.xclient.data.l[1] = stamp;
    e.xclient.data.l[2] = (long)window;
    XSendEvent(d, window, False, NoEventMask, &e);
    XFlush(d);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool answered = false;
    while (!answered && std::chrono::steady_clock::now() < end) {
        while (!answered && XPending(d)) {
            XEvent in;
            XNextEvent(d, &in);
            answered = in.type == ClientMessage && in.xclient.window == root && in.xclient.message_type == protocols &&
                       (Atom)in.xclient.data.l[0] == ping && in.xclient.data.l[1] == stamp &&
                       (unsigned long)in.xclient.data.l[2] == window;
        }
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        if (!answered) poll(&fd, 1, 50);
    }
    XCloseDisplay(d);
    return answered;
}
