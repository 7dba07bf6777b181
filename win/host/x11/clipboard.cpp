// The clipboard shared with other programs: CLIPBOARD owned with our image or text, and
// images fetched from other owners (INCR included) with a deadline on every answer and a
// bound on size. Owner changes come from XFixes and keep "is there an image" cheap.
#include "win/host/x11/x11_state.h"

#include <X11/extensions/Xfixes.h>

#include <algorithm>

namespace {

// ---- waiting for an answer, while everything else keeps flowing ----

using Match = bool (*)(const XEvent&);

// Waits until an event matches or the deadline passes; other events are handled as usual.
bool WaitForEvent(Match match, uint32_t deadline, XEvent* out)
{
    Display* d = X11().display;
    for (;;) {
        while (XPending(d)) {
            XNextEvent(d, out);
            if (match(*out)) return true;
            X11DispatchEvent(*out);
        }
        if (!X11WaitForInput(deadline)) {
            if ((int32_t)(deadline - X11TickCount()) <= 0) return false;
        }
    }
}

bool IsOurSelectionNotify(const XEvent& e)
{
    return e.type == SelectionNotify && e.xselection.requestor == X11().utility &&
           e.xselection.selection == X11().atoms.clipboard;
}

bool IsNewTransferChunk(const XEvent& e)
{
    return e.type == PropertyNotify && e.xproperty.window == X11().utility &&
           e.xproperty.atom == X11().atoms.transfer && e.xproperty.state == PropertyNewValue;
}

bool IsUtilityProperty(const XEvent& e) { return e.type == PropertyNotify && e.xproperty.window == X11().utility; }

uint32_t After(int ms) { return X11TickCount() + (uint32_t)ms; }

uint32_t Earlier(uint32_t a, uint32_t b) { return (int32_t)(a - b) < 0 ? a : b; }

// A time stamp for owning the selection: that of the latest event, or the server's own.
Time ServerTime()
{
    X11State& x = X11();
    if (x.lastTime != CurrentTime) return x.lastTime;
    XChangeProperty(x.display, x.utility, x.atoms.transfer, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent e;
    if (WaitForEvent(IsUtilityProperty, After(kClipboardStepMs), &e)) x.lastTime = e.xproperty.time;
    return x.lastTime;
}

// ---- reading what another owner sends ----

struct Transfer {
    Atom type = None;
    int format = 8;
    X11Bytes bytes;
};

// Reads and deletes the transfer property; false when it is missing or larger than room.
bool TakeProperty(Transfer* t, size_t room)
{
    X11State& x = X11();
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long longs = (long)std::min<size_t>(room / 4 + 1, 0x7fffffff / 4);
    if (XGetWindowProperty(x.display, x.utility, x.atoms.transfer, 0, longs, True, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success) {
        return false;
    }
    // 32-bit items come as longs in memory; only atoms lists and INCR sizes use them.
    size_t itemSize = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
    size_t bytes = count * itemSize;
    bool ok = data && after == 0 && t->bytes.size() + bytes <= room;
    if (ok) {
        t->type = type;
        t->format = format;
        t->bytes.insert(t->bytes.end(), data, data + bytes);
    }
    if (data) XFree(data);
    return ok;
}

// An incremental transfer: the owner writes chunks, each after we delete the last one.
bool TakeIncremental(Transfer* t, size_t room, uint32_t end)
{
    t->bytes.clear();
    for (;;) {
        XEvent e;
        if (!WaitForEvent(IsNewTransferChunk, Earlier(After(kClipboardStepMs), end), &e)) return false;
        size_t before = t->bytes.size();
        if (!TakeProperty(t, room)) return false;
        if (t->bytes.size() == before) return true;  // the empty chunk ends the transfer
    }
}

bool Convert(Atom target, size_t room, Transfer* t)
{
    X11State& x = X11();
    uint32_t end = After(kClipboardTransferMs);
    XDeleteProperty(x.display, x.utility, x.atoms.transfer);
    XConvertSelection(x.display, x.atoms.clipboard, target, x.atoms.transfer, x.utility, x.lastTime);
    XEvent e;
    if (!WaitForEvent(IsOurSelectionNotify, After(kClipboardStepMs), &e)) return false;
    if (e.xselection.property == None) return false;  // the owner refused
    if (!TakeProperty(t, std::max<size_t>(room, 64))) return false;
    if (t->type == x.atoms.incr) return TakeIncremental(t, room, end);
    return true;
}

bool ForeignTargets(std::vector<Atom>* targets)
{
    Transfer t;
    if (!Convert(X11().atoms.targets, 64 * 1024, &t) || t.format != 32) return false;
    const long* items = reinterpret_cast<const long*>(t.bytes.data());
    targets->assign(items, items + t.bytes.size() / sizeof(long));
    return true;
}

bool Offers(const std::vector<Atom>& targets, Atom target)
{
    return std::find(targets.begin(), targets.end(), target) != targets.end();
}

bool ForeignHasImage()
{
    X11State& x = X11();
    if (XGetSelectionOwner(x.display, x.atoms.clipboard) == None) return false;
    std::vector<Atom> targets;
    return ForeignTargets(&targets) && (Offers(targets, x.atoms.imagePng) || Offers(targets, x.atoms.imageBmp));
}

std::string Latin1ToUtf8(const X11Bytes& bytes)
{
    std::string out;
    for (uint8_t c : bytes) {
        if (c < 0x80) {
            out += (char)c;
        } else {
            out += (char)(0xc0 | c >> 6);
            out += (char)(0x80 | (c & 0x3f));
        }
    }
    return out;
}

std::string Utf8ToLatin1(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = text[i];
        if (c < 0x80) out += (char)c;
        else if ((c == 0xc2 || c == 0xc3) && i + 1 < text.size()) out += (char)(((c & 3) << 6) | (text[++i] & 0x3f));
        else if (c >= 0xc0) out += '?';
    }
    return out;
}

// ---- answering other programs while we own the clipboard ----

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

bool PutBytes(Window w, Atom property, Atom type, const void* data, size_t size)
{
    if (size > MaxPropertyBytes()) return false;  // larger than one request: refused
    XChangeProperty(X11().display, w, property, type, 8, PropModeReplace, static_cast<const unsigned char*>(data),
                    (int)size);
    return true;
}

bool WriteImageTarget(Window w, Atom property, Atom target)
{
    X11State& x = X11();
    X11Clipboard& c = x.clipboard;
    if (target == x.atoms.imagePng) {
        if (c.png.empty() && !X11EncodePng(c.image, &c.png)) return false;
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
        if (c.ownedImage) PutAtoms(w, property, {a.targets, a.timestamp, a.imagePng, a.imageBmp});
        else PutAtoms(w, property, {a.targets, a.timestamp, a.utf8String, XA_STRING, a.text});
        return true;
    }
    if (target == a.timestamp) {
        long t = (long)c.ownedSince;
        XChangeProperty(x.display, w, property, XA_INTEGER, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&t), 1);
        return true;
    }
    if (c.ownedImage) return WriteImageTarget(w, property, target);
    if (target == a.utf8String || target == a.text) return PutBytes(w, property, a.utf8String, c.text.data(), c.text.size());
    if (target == XA_STRING) {
        std::string latin = Utf8ToLatin1(c.text);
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

void X11SelectionOwnerChanged()
{
    X11State& x = X11();
    x.clipboard.knownForeign = false;
    HostEvent e;
    e.type = HostEventType::ClipboardChanged;
    X11Queue(e);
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

bool X11HasImage()
{
    X11State& x = X11();
    X11Clipboard& c = x.clipboard;
    if (c.owned) return c.ownedImage;
    if (c.knownForeign) return c.foreignHasImage;
    c.foreignHasImage = ForeignHasImage();
    c.knownForeign = x.fixesEvent >= 0;  // without owner-change news, every question asks again
    return c.foreignHasImage;
}

bool X11FetchImage(HostImage* out, int maxPixels)
{
    X11State& x = X11();
    X11Clipboard& c = x.clipboard;
    if (c.owned) {
        if (!c.ownedImage || (long long)c.image.width * c.image.height > maxPixels) return false;
        *out = c.image;
        return true;
    }
    std::vector<Atom> targets;
    if (maxPixels <= 0 || !ForeignTargets(&targets)) return false;
    bool png = Offers(targets, x.atoms.imagePng);
    if (!png && !Offers(targets, x.atoms.imageBmp)) return false;
    // Room for the largest honest file of that many pixels: 4 bytes a pixel and headers.
    size_t room = std::min(kClipboardMaxBytes, (size_t)maxPixels * 8 + 65536);
    Transfer t;
    if (!Convert(png ? x.atoms.imagePng : x.atoms.imageBmp, room, &t) || t.format != 8) return false;
    return png ? X11DecodePng(t.bytes.data(), t.bytes.size(), maxPixels, out)
               : X11DecodeBmp(t.bytes.data(), t.bytes.size(), maxPixels, out);
}

bool X11FetchText(std::string* utf8, size_t maxBytes)
{
    X11State& x = X11();
    X11Clipboard& c = x.clipboard;
    if (c.owned) {
        if (c.ownedImage || c.text.size() > maxBytes) return false;
        *utf8 = c.text;
        return true;
    }
    std::vector<Atom> targets;
    if (!ForeignTargets(&targets)) return false;
    bool utf = Offers(targets, x.atoms.utf8String);
    if (!utf && !Offers(targets, XA_STRING)) return false;
    Transfer t;
    size_t room = std::min(kClipboardMaxBytes, maxBytes);
    if (!Convert(utf ? x.atoms.utf8String : XA_STRING, room, &t) || t.format != 8) return false;
    std::string text = utf ? std::string(t.bytes.begin(), t.bytes.end()) : Latin1ToUtf8(t.bytes);
    if (text.size() > maxBytes) return false;
    *utf8 = std::move(text);
    return true;
}
