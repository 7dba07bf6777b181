// Dragging files onto a window from a connection of its own, as a file manager does: the
// source side of XDND (version 5) with text/uri-list, for tests and the probe tool.
#include "win/host/x11/observe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <chrono>
#include <cstdio>

namespace {

// Plays the source of a single drag over its own connection and reports how the target reacted.
// The state of that drag lives in one Source, filled before the first message goes out: the
// connection, both windows, the list and the atoms. The messages go enter, position, then drop or
// leave, and the source waits for the target's status before choosing between the last two. While
// it waits it also serves the list through the selection, since the target fetches the data before
// it reports that it has finished.
struct Source {
    Display* d = nullptr;
    Window self = 0, target = 0;
    std::string uris;
    Atom selection, uriList, targets, enter, position, status, leave, drop, finished, copy;
};

void Send(Source& s, Atom type, long l1, long l2, long l3, long l4)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = s.target;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    // The first long names the sender, which tells the target where to send its answers.
    e.xclient.data.l[0] = (long)s.self;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    // With an empty event mask the server delivers the event to the client that created the target
    // window.
    XSendEvent(s.d, s.target, False, NoEventMask, &e);
    XFlush(s.d);
}

// Gives the target the list, or the one target it can have; refuses anything else.
void Answer(Source& s, const XSelectionRequestEvent& r)
{
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = s.d;
    reply.requestor = r.requestor;
    reply.selection = r.selection;
    reply.target = r.target;
    reply.time = r.time;
    // Older clients may ask without naming a property; the target atom then serves as its name.
    reply.property = r.property ? r.property : r.target;
    if (r.selection != s.selection) {
        reply.property = None;
    } else if (r.target == s.uriList) {
        XChangeProperty(s.d, r.requestor, reply.property, s.uriList, 8, PropModeReplace,
            reinterpret_cast<const unsigned char*>(s.uris.data()), (int)s.uris.size());
    } else if (r.target == s.targets) {
        // Xlib takes format 32 data as an array of long, also where a long has 64 bits.
        long list[] = {(long)s.targets, (long)s.uriList};
        XChangeProperty(s.d, r.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(list), 2);
    } else {
        reply.property = None;
    }
    XSendEvent(s.d, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(s.d);
}

// Waits for the target's message of the type, answering its requests for the data
// meanwhile; false when none came in time.
bool AwaitMessage(Source& s, Atom type, std::chrono::steady_clock::time_point end, XClientMessageEvent* out)
{
    for (;;) {
        while (XPending(s.d)) {
            XEvent e;
            XNextEvent(s.d, &e);
            // Served inside the wait because the target may hold back its finished message until
            // it has the list; without this both sides would wait until the deadline.
            if (e.type == SelectionRequest) Answer(s, e.xselectionrequest);
            // The target puts its own window first in its answers, so messages about another
            // window are passed over.
            if (e.type == ClientMessage && e.xclient.message_type == type && (Window)e.xclient.data.l[0] == s.target) {
                *out = e.xclient;
                return true;
            }
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd fd{ConnectionNumber(s.d), POLLIN, 0};
        poll(&fd, 1, (int)left.count());
    }
}

}  // namespace

X11DropResult X11InspectDrop(
    const char* display, unsigned long window, int rootX, int rootY, const std::string& uriList, int seconds)
{
    Source s;
    s.d = XOpenDisplay(display);
    if (!s.d) return X11DropResult::NoAnswer;
    s.target = window;
    s.uris = uriList;
    s.self = XCreateSimpleWindow(s.d, DefaultRootWindow(s.d), 0, 0, 1, 1, 0, 0, 0);
    s.selection = XInternAtom(s.d, "XdndSelection", False);
    s.uriList = XInternAtom(s.d, "text/uri-list", False);
    s.targets = XInternAtom(s.d, "TARGETS", False);
    s.enter = XInternAtom(s.d, "XdndEnter", False);
    s.position = XInternAtom(s.d, "XdndPosition", False);
    s.status = XInternAtom(s.d, "XdndStatus", False);
    s.leave = XInternAtom(s.d, "XdndLeave", False);
    s.drop = XInternAtom(s.d, "XdndDrop", False);
    s.finished = XInternAtom(s.d, "XdndFinished", False);
    s.copy = XInternAtom(s.d, "XdndActionCopy", False);
    // Owned before the enter message, as the target may ask for the data from then on.
    XSetSelectionOwner(s.d, s.selection, s.self, CurrentTime);
    // One deadline covers both waits, so a slow status leaves less time for the finish.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // The protocol version sits in the top byte, 5 << 24 = 0x05000000; the clear lowest bit says
    // that the types offered all fit in this message.
    Send(s, s.enter, 5L << 24, (long)s.uriList, 0, 0);
    // The root position is packed as x above y: 300, 200 gives 0x012c00c8. The mask keeps the sign
    // bits of a negative y out of x.
    Send(s, s.position, 0, (long)rootX << 16 | (rootY & 0xffff), CurrentTime, (long)s.copy);
    X11DropResult result = X11DropResult::NoAnswer;
    XClientMessageEvent m{};
    if (AwaitMessage(s, s.status, end, &m)) {
        if (!(m.data.l[1] & 1)) {
            // A refused drag still has to be ended, or the target would go on treating it as being
            // over its window.
            Send(s, s.leave, 0, 0, 0, 0);
            result = X11DropResult::Refused;
        } else {
            Send(s, s.drop, 0, CurrentTime, 0, 0);
            // Without a finished message the result stays NoAnswer, although the target had
            // accepted the drag.
            if (AwaitMessage(s, s.finished, end, &m))
                result = m.data.l[1] & 1 ? X11DropResult::Taken : X11DropResult::Refused;
        }
    }
    // Closing destroys the source window and gives up the selection, so it must wait until the
    // exchange is over.
    XCloseDisplay(s.d);
    return result;
}
