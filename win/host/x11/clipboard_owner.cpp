// The clipboard's owning side: CLIPBOARD held with our image (PNG and BMP) or text (UTF-8
// and Latin-1), answers to other programs' requests, large ones by INCR, and the news of
// owner changes that keeps the reading side's "is there an image" current.
#include "win/host/x11/latin1.h"
#include "win/host/x11/x11_state.h"

#include <X11/extensions/Xfixes.h>

#include <algorithm>

namespace {

bool IsUtilityProperty(const XEvent& e) { return e.type == PropertyNotify && e.xproperty.window == X11().utility; }

// A time stamp for owning the selection: that of the latest event, or the server's own.
Time ServerTime()
{
    X11State& x = X11();
    if (x.lastTime != CurrentTime) return x.lastTime;
    XChangeProperty(x.display, x.utility, x.atoms.transfer, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent e;
    if (X11WaitForEvent(IsUtilityProperty, X11After(kClipboardStepMs), &e)) x.lastTime = e.xproperty.time;
    return x.lastTime;
}

size_t MaxPropertyBytes()
{
    Display* d = X11().display;
    long units = XExtendedMaxRequestSize(d);
    if (units == 0) units = XMaxRequestSize(d);
    return (size_t)units * 4 - 1024;  // room for the request's own fields
}

void PutAtoms(Window w, Atom property, const std::vector<Atom>& atoms)
{
    std::vector<long> items(atoms.begin(), atoms.end());
    XChangeProperty(X11().display, w, property, XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(items.data()), (int)items.size());
}

void DropStaleTransfers()
{
    auto& out = X11().outgoing;
    uint32_t now = X11TickCount();
    out.erase(std::remove_if(out.begin(), out.end(),
                  [&](const X11OutgoingTransfer& t) { return (int32_t)(now - t.deadline) > 0; }),
        out.end());
}

// Starts an incremental answer: the INCR property gives the size, the reader's deletions
// ask for the chunks (see X11ForeignPropertyChanged).
void StartIncremental(Window w, Atom property, Atom type, const void* data, size_t size)
{
    X11State& x = X11();
    DropStaleTransfers();
    X11OutgoingTransfer t{
        w, property, type, X11Bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size)};
    t.deadline = X11After(kClipboardTransferMs);
    XSelectInput(x.display, w, PropertyChangeMask);
    long length = (long)size;
    XChangeProperty(
        x.display, w, property, x.atoms.incr, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&length), 1);
    x.outgoing.push_back(std::move(t));
}

bool PutBytes(Window w, Atom property, Atom type, const void* data, size_t size)
{
    if (size > std::min(kIncrChunkBytes, MaxPropertyBytes())) {
        StartIncremental(w, property, type, data, size);
        return true;
    }
    XChangeProperty(
        X11().display, w, property, type, 8, PropModeReplace, static_cast<const unsigned char*>(data), (int)size);
    return true;
}

bool WriteImageTarget(Window w, Atom property, Atom target)
{
    X11State& x = X11();
    X11Clipboard& c = x.clipboard;
    if (target == x.atoms.imagePng) {
        if (c.png.empty() && !EncodePng(c.image, &c.png)) return false;
        return PutBytes(w, property, target, c.png.data(), c.png.size());
    }
    if (target == x.atoms.imageBmp) {
        if (c.bmp.empty() && !X11EncodeBmp(c.image, &c.bmp)) return false;
        return PutBytes(w, property, target, c.bmp.data(), c.bmp.size());
    }
    return false;
}

bool WriteTarget(Window w, Atom property, Atom target)
{
    X11State& x = X11();
    const X11Atoms& a = x.atoms;
    X11Clipboard& c = x.clipboard;
    if (target == a.targets) {
        if (c.ownedImage)
            PutAtoms(w, property, {a.targets, a.timestamp, a.imagePng, a.imageBmp});
        else
            PutAtoms(w, property, {a.targets, a.timestamp, a.utf8String, XA_STRING, a.text});
        return true;
    }
    if (target == a.timestamp) {
        long t = (long)c.ownedSince;
        XChangeProperty(
            x.display, w, property, XA_INTEGER, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&t), 1);
        return true;
    }
    if (c.ownedImage) return WriteImageTarget(w, property, target);
    if (target == a.utf8String || target == a.text)
        return PutBytes(w, property, a.utf8String, c.text.data(), c.text.size());
    if (target == XA_STRING) {
        std::string latin = X11Utf8ToLatin1(c.text);
        return PutBytes(w, property, XA_STRING, latin.data(), latin.size());
    }
    return false;
}

bool TakeOwnership()
{
    X11State& x = X11();
    Time t = ServerTime();
    XSetSelectionOwner(x.display, x.atoms.clipboard, x.utility, t);
    if (XGetSelectionOwner(x.display, x.atoms.clipboard) != x.utility) return false;
    x.clipboard.owned = true;
    x.clipboard.ownedSince = t;
    x.clipboard.handedOver = false;
    return true;
}
}  // namespace

void X11InitClipboard()
{
    X11State& x = X11();
    if (x.fixesEvent < 0) return;
    XFixesSelectSelectionInput(x.display, x.utility, x.atoms.clipboard,
        XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
            XFixesSelectionClientCloseNotifyMask);
}

void X11AnswerSelectionRequest(const XSelectionRequestEvent& r)
{
    X11State& x = X11();
    const X11Clipboard& c = x.clipboard;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.requestor = r.requestor;
    reply.selection = r.selection;
    reply.target = r.target;
    reply.time = r.time;
    reply.property = None;
    bool current = r.time == CurrentTime || r.time >= c.ownedSince;
    Atom property = r.property != None ? r.property : r.target;  // old clients name no property
    if (r.selection == x.atoms.clipboard && c.owned && current && WriteTarget(r.requestor, property, r.target))
        reply.property = property;
    XEvent e;
    e.xselection = reply;
    XSendEvent(x.display, r.requestor, False, NoEventMask, &e);
    XFlush(x.display);
}

void X11SelectionCleared(const XSelectionClearEvent& event)
{
    X11State& x = X11();
    if (event.selection != x.atoms.clipboard) return;
    x.clipboard = {};
    if (x.fixesEvent < 0) {  // without XFixes this is the only word of a change
        HostEvent e;
        e.type = HostEventType::ClipboardChanged;
        X11Queue(e);
    }
}

void X11SelectionOwnerChanged(Window owner)
{
    X11State& x = X11();
    x.clipboard.knownForeign = false;
    if (owner == x.utility) return;  // our own offer: USER already knows what it put there
    HostEvent e;
    e.type = HostEventType::ClipboardChanged;
    X11Queue(e);
}

void X11ForeignPropertyChanged(const XPropertyEvent& event)
{
    X11State& x = X11();
    if (event.state != PropertyDelete) return;
    auto it = std::find_if(x.outgoing.begin(), x.outgoing.end(),
        [&](const X11OutgoingTransfer& t) { return t.requestor == event.window && t.property == event.atom; });
    if (it == x.outgoing.end()) return;
    if (it->finished) {  // the reader took the closing chunk
        XSelectInput(x.display, it->requestor, NoEventMask);
        x.outgoing.erase(it);
        return;
    }
    size_t chunk = std::min({kIncrChunkBytes, MaxPropertyBytes(), it->data.size() - it->sent});
    XChangeProperty(
        x.display, it->requestor, it->property, it->type, 8, PropModeReplace, it->data.data() + it->sent, (int)chunk);
    it->sent += chunk;
    it->finished = chunk == 0;
    it->deadline = X11After(kClipboardStepMs * 5);
    XFlush(x.display);
}

void X11OfferImage(const HostImage& image)
{
    X11Clipboard& c = X11().clipboard;
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != (size_t)image.width * image.height) return;
    if (!TakeOwnership()) return;
    c.ownedImage = true;
    c.image = image;
    c.text.clear();
    c.png.clear();
    c.bmp.clear();
}

void X11OfferText(const std::string& utf8)
{
    X11Clipboard& c = X11().clipboard;
    if (!TakeOwnership()) return;
    c.ownedImage = false;
    c.image = {};
    c.text = utf8;
    c.png.clear();
    c.bmp.clear();
}

void X11ClearClipboard()
{
    X11State& x = X11();
    if (x.clipboard.owned) XSetSelectionOwner(x.display, x.atoms.clipboard, None, ServerTime());
    x.clipboard = {};
    XFlush(x.display);
}

// ---- The hand-over on exit ---------------------------------------------------------------

namespace {

Atom managerAtom = None;

bool IsManagerAnswer(const XEvent& e)
{
    return e.type == SelectionNotify && e.xselection.requestor == X11().utility &&
           e.xselection.selection == managerAtom;
}

}  // namespace

// A clipboard manager, where one runs, keeps a copy of what we offer when we end, so that a
// copy outlives the program. Asked with SAVE_TARGETS and the targets to keep, it reads them
// while we wait and answer its requests. The window is gone by now: the wait ends as soon as
// the manager says it has them, and within a bound, since some managers never answer and a
// program that lingers is found still running by the next start. Each offer goes once.
bool X11HandOverClipboard()
{
    X11State& x = X11();
    if (!x.display || !x.clipboard.owned || x.clipboard.handedOver) return false;
    managerAtom = XInternAtom(x.display, "CLIPBOARD_MANAGER", False);
    Atom save = XInternAtom(x.display, "SAVE_TARGETS", False);
    if (XGetSelectionOwner(x.display, managerAtom) == None) return false;
    x.clipboard.handedOver = true;
    // The targets to keep, as the manager reads them from the request's property.
    std::vector<Atom> keep = x.clipboard.ownedImage ? std::vector<Atom>{x.atoms.imagePng, x.atoms.imageBmp}
                                                    : std::vector<Atom>{x.atoms.utf8String, XA_STRING};
    PutAtoms(x.utility, x.atoms.transfer, keep);
    XConvertSelection(x.display, managerAtom, save, x.atoms.transfer, x.utility, ServerTime());
    XFlush(x.display);
    XEvent e;
    return X11WaitForEvent(IsManagerAnswer, X11After(kClipboardHandOverMs), &e) && e.xselection.property != None;
}
