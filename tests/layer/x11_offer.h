// Another program on the clipboard, for the X11 tests and benchmarks: a child process that
// owns CLIPBOARD on the display and offers each of its pictures under its own target (as
// image editors and browsers offer image/png beside image/bmp), until it is stopped.
// Include it after every other header: Xlib's macros (None, True) clash with theirs.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using X11Offers = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Each answer goes in one property (no INCR): the server's largest request bounds the size.
[[noreturn]] inline void ServeClipboardOffers(const std::string& display, const X11Offers& offers)
{
    Display* d = XOpenDisplay(display.c_str());
    if (!d) _exit(1);
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    Atom clipboard = XInternAtom(d, "CLIPBOARD", False), targets = XInternAtom(d, "TARGETS", False);
    std::vector<long> atoms{(long)targets};
    for (const auto& offer : offers) atoms.push_back((long)XInternAtom(d, offer.first.c_str(), False));
    XSetSelectionOwner(d, clipboard, w, CurrentTime);
    XSync(d, False);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != SelectionRequest) continue;
        const XSelectionRequestEvent& r = e.xselectionrequest;
        XEvent answer{};
        answer.xselection = {SelectionNotify, 0, True, d, r.requestor, r.selection, r.target, r.property, r.time};
        size_t i = 0;
        while (i < atoms.size() && (Atom)atoms[i] != r.target) ++i;
        if (i == 0) {
            XChangeProperty(d, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                reinterpret_cast<unsigned char*>(atoms.data()), (int)atoms.size());
        } else if (i < atoms.size()) {
            const std::vector<uint8_t>& bytes = offers[i - 1].second;
            XChangeProperty(d, r.requestor, r.property, r.target, 8, PropModeReplace, bytes.data(), (int)bytes.size());
        } else {
            answer.xselection.property = None;
        }
        XSendEvent(d, r.requestor, False, NoEventMask, &answer);
        XFlush(d);
    }
}

// Starts the other program; its process id, for the caller to stop.
inline pid_t StartClipboardOffers(const std::string& display, const X11Offers& offers)
{
    pid_t pid = fork();
    if (pid == 0) ServeClipboardOffers(display, offers);
    return pid;
}
