// Files dragged from other programs onto our windows: the target side of XDND (version 5)
// with text/uri-list. The list is read when a drag first moves over a window; USER is asked
// whether that window takes the files and its answer goes back to the source, whose drag
// cursor shows it; a drop hands USER the files. Windows that take nothing are refused at
// once, and a drop that was not accepted is answered as refused.
#include "win/host/x11/uri_list.h"
#include "win/host/x11/x11_state.h"

#include <unistd.h>

namespace {

constexpr long kXdndVersion = 5;
constexpr long kDropListLongs = (1 << 20) / 4;  // a list longer than a megabyte is not read

void SendToSource(Window ours, Atom type, long l1, long l2, long l4)
{
    X11State& x = X11();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = x.drag.source;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)ours;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[4] = l4;
    XSendEvent(x.display, x.drag.source, False, NoEventMask, &e);
    XFlush(x.display);
}

// Bit 1 asks for a position at every move, so that the answer follows the window under it.
void SendStatus(Window ours, bool accept)
{
    const X11Atoms& a = X11().atoms;
    SendToSource(ours, a.xdndStatus, (accept ? 1 : 0) | 2, 0, accept ? (long)a.xdndActionCopy : None);
}

void SendFinished(Window ours, bool taken)
{
    const X11Atoms& a = X11().atoms;
    SendToSource(ours, a.xdndFinished, taken ? 1 : 0, taken ? (long)a.xdndActionCopy : None, 0);
}

bool OffersFiles(const XClientMessageEvent& c)
{
    const X11Atoms& a = X11().atoms;
    if (c.data.l[1] & 1) {  // more than three types: the source's list holds them
        for (long type : X11ReadLongs((Window)c.data.l[0], a.xdndTypeList, XA_ATOM))
            if ((Atom)type == a.textUriList) return true;
        return false;
    }
    for (int i = 2; i < 5; ++i)
        if ((Atom)c.data.l[i] == a.textUriList) return true;
    return false;
}

bool IsDropList(const XEvent& e)
{
    return e.type == SelectionNotify && e.xselection.requestor == X11().utility &&
           e.xselection.selection == X11().atoms.xdndSelection;
}

// Asks the source for its list, within the deadline of one clipboard answer.
void FetchFiles(Time time)
{
    X11State& x = X11();
    const X11Atoms& a = x.atoms;
    Window source = x.drag.source;
    x.drag.fetched = true;
    XConvertSelection(x.display, a.xdndSelection, a.textUriList, a.dropList, x.utility, time);
    XEvent e;
    if (!X11WaitForEvent(IsDropList, X11After(kClipboardStepMs), &e) || e.xselection.property == None) return;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(x.display, x.utility, a.dropList, 0, kDropListLongs, True, AnyPropertyType, &type, &format,
            &count, &after, &data) == Success &&
        data && format == 8 && after == 0)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) host[0] = 0;
    if (x.drag.source == source) x.drag.files = X11FilesOfUriList(text, host);  // unless it left meanwhile
}

HostEvent DragEvent(HostEventType type, X11Surface& s)
{
    HostEvent e;
    e.type = type;
    e.surface = s.id;
    e.x = X11().drag.x;
    e.y = X11().drag.y;
    e.files = X11().drag.files;
    return e;
}

void Enter(const XClientMessageEvent& c)
{
    X11Drag& d = X11().drag;
    d = {};
    if ((c.data.l[1] >> 24) < 3) return;  // older sources speak another protocol
    d.source = (Window)c.data.l[0];
    d.offersFiles = OffersFiles(c);
}

void Position(X11Surface& s, const XClientMessageEvent& c)
{
    X11Drag& d = X11().drag;
    X11ProgramPoint(&s, (int)((unsigned long)c.data.l[2] >> 16 & 0xffff), (int)(c.data.l[2] & 0xffff), &d.x, &d.y);
    if (d.offersFiles && !d.fetched) FetchFiles((Time)c.data.l[3]);
    if (d.source != (Window)c.data.l[0]) return;  // it left while the list was read
    if (d.files.empty()) return SendStatus(s.window, false);
    if (d.answered == s.id) return SendStatus(s.window, d.accepted);
    if (d.asked == s.id) return;  // USER's answer is on its way
    d.asked = s.id;
    X11Queue(DragEvent(HostEventType::DragOver, s));
}

void Drop(X11Surface& s)
{
    X11Drag& d = X11().drag;
    bool take = d.answered == s.id && d.accepted && !d.files.empty();
    if (take) X11Queue(DragEvent(HostEventType::Drop, s));
    SendFinished(s.window, take);
    d = {};
}

}  // namespace

void X11MarkDropTarget(X11Surface& s)
{
    long version = kXdndVersion;
    XChangeProperty(X11().display, s.window, X11().atoms.xdndAware, XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<unsigned char*>(&version), 1);
}

bool X11DragMessage(X11Surface& s, const XClientMessageEvent& c)
{
    const X11Atoms& a = X11().atoms;
    X11Drag& d = X11().drag;
    if (c.format != 32) return false;
    if (c.message_type == a.xdndEnter) {
        Enter(c);
        return true;
    }
    bool fromSource = d.source && (Window)c.data.l[0] == d.source;
    if (c.message_type == a.xdndPosition) {
        if (fromSource) Position(s, c);
    } else if (c.message_type == a.xdndDrop) {
        if (fromSource) Drop(s);
    } else if (c.message_type == a.xdndLeave) {
        if (fromSource) d = {};
    } else {
        return false;
    }
    return true;
}

void X11AnswerDrop(HostSurface surface, bool accept)
{
    X11Drag& d = X11().drag;
    X11Surface* s = X11Find(surface);
    if (!d.source || d.asked != surface || !s) return;
    d.asked = 0;
    d.answered = surface;
    d.accepted = accept;
    SendStatus(s->window, accept);
}
