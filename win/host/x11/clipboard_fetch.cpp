// The clipboard's reading side: asking another owner for its targets and for an image or
// a text, with a deadline on every answer (INCR transfers included) and a bound on size.
// HasImage asks once per change of owner, which XFixes announces.
#include "win/host/x11/latin1.h"
#include "win/host/x11/x11_state.h"

#include <algorithm>

namespace {

Atom awaitedTarget = None;  // the target of the request in flight

// The answer to the request in flight; a late answer to an earlier one that timed out is not.
bool IsOurSelectionNotify(const XEvent& e)
{
    return e.type == SelectionNotify && e.xselection.requestor == X11().utility &&
           e.xselection.selection == X11().atoms.clipboard && e.xselection.target == awaitedTarget;
}

bool IsNewTransferChunk(const XEvent& e)
{
    return e.type == PropertyNotify && e.xproperty.window == X11().utility &&
           e.xproperty.atom == X11().atoms.transfer && e.xproperty.state == PropertyNewValue;
}

uint32_t Earlier(uint32_t a, uint32_t b) { return (int32_t)(a - b) < 0 ? a : b; }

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
        if (!X11WaitForEvent(IsNewTransferChunk, Earlier(X11After(kClipboardStepMs), end), &e)) return false;
        size_t before = t->bytes.size();
        if (!TakeProperty(t, room)) return false;
        if (t->bytes.size() == before) return true;  // the empty chunk ends the transfer
    }
}

bool Convert(Atom target, size_t room, Transfer* t)
{
    X11State& x = X11();
    uint32_t end = X11After(kClipboardTransferMs);
    XDeleteProperty(x.display, x.utility, x.atoms.transfer);
    awaitedTarget = target;
    XConvertSelection(x.display, x.atoms.clipboard, target, x.atoms.transfer, x.utility, x.lastTime);
    XEvent e;
    if (!X11WaitForEvent(IsOurSelectionNotify, X11After(kClipboardStepMs), &e)) return false;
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

// The BMP target another owner offers: the registered name or one of its older spellings.
Atom BmpTarget(const std::vector<Atom>& targets)
{
    const X11Atoms& a = X11().atoms;
    for (Atom t : {a.imageBmp, a.imageXBmp, a.imageXMsBmp})
        if (Offers(targets, t)) return t;
    return None;
}

bool ForeignHasImage()
{
    X11State& x = X11();
    if (XGetSelectionOwner(x.display, x.atoms.clipboard) == None) return false;
    std::vector<Atom> targets;
    return ForeignTargets(&targets) && (Offers(targets, x.atoms.imagePng) || BmpTarget(targets) != None);
}
}  // namespace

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
    // BMP first when both are offered: its rows are read as they come, where a PNG's must
    // be inflated, which costs far more than the larger transfer on one machine. A BMP of a
    // kind not read here (run-length, embedded) leaves the PNG to try.
    Atom bmp = BmpTarget(targets);
    bool png = Offers(targets, x.atoms.imagePng);
    // Room for the largest honest file of that many pixels: 4 bytes a pixel and headers.
    size_t room = std::min(kClipboardMaxBytes, (size_t)maxPixels * 8 + 65536);
    Transfer t;
    if (bmp != None) {
        if (!Convert(bmp, room, &t) || t.format != 8) return false;
        if (X11DecodeBmp(t.bytes.data(), t.bytes.size(), maxPixels, out)) return true;
        t = {};
    }
    return png && Convert(x.atoms.imagePng, room, &t) && t.format == 8 &&
           DecodePng(t.bytes.data(), t.bytes.size(), maxPixels, out);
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
    std::string text =
        utf ? std::string(t.bytes.begin(), t.bytes.end()) : X11Latin1ToUtf8(t.bytes.data(), t.bytes.size());
    if (text.size() > maxBytes) return false;
    *utf8 = std::move(text);
    return true;
}
