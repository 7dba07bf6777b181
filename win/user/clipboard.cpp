// The clipboard: CF_BITMAP and CF_TEXT (and any other format, kept as given), owned by the
// clipboard once set, bridged to the host's clipboard when it is closed; what another
// program offers is fetched from the host when it is asked for.
#include "win/user/core_state.h"
#include "win/gdi/device_context.h"
#include "win/kernel/kernel.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Holds the clipboard's entries, each a format with its handle, and keeps them in step with the
// host's clipboard. Programs open it, empty it, set data and close it; closing after a change
// offers one format to the host. When the host's content is the newer, a format missing from the
// list is fetched on request and then kept like any other entry. Flags in the shared user state
// tell whether the clipboard is open, whether it was changed, whether the host's content is newer
// and whether a host change is waiting.
constexpr int kMaxImagePixels = 4096 * 4096;
constexpr size_t kMaxTextBytes = 1 << 20;

void FreeData(const ClipboardEntry& e)
{
    // An entry may hold a format without data, and then there is nothing to free.
    if (!e.data) return;
    if (e.format == CF_BITMAP)
        DeleteObject((HGDIOBJ)e.data);
    else
        GlobalFree((HGLOBAL)e.data);
}

// A copy of another program's offer lives while the clipboard is open, as a handle that
// GetClipboardData returns may be used: the other program keeps the picture, so a large one
// costs its pixels here only while it is pasted, not for the life of the offer.
void FreeFetched()
{
    std::vector<ClipboardEntry>& entries = User().clipboard;
    for (const ClipboardEntry& e : entries)
        if (e.fetched) FreeData(e);
    std::erase_if(entries, [](const ClipboardEntry& e) { return e.fetched; });
}

void FreeAll()
{
    UserState& u = User();
    for (const ClipboardEntry& e : u.clipboard) FreeData(e);
    u.clipboard.clear();
}

// The pointer leads into the list itself, so it must not be used after FreeAll.
ClipboardEntry* Find(UINT format)
{
    for (ClipboardEntry& e : User().clipboard)
        if (e.format == format) return &e;
    return nullptr;
}

bool OpenedByCaller() { return User().clipboardOpen; }

// Brings another program's offer in, as a format of ours.
HANDLE FetchFromHost(UINT format)
{
    if (!HasHost()) return nullptr;
    if (format == CF_BITMAP) {
        HostImage image;
        if (!Host().FetchImage(&image, kMaxImagePixels)) return nullptr;
        return (HANDLE)GdiCreateBitmapFromImage(std::move(image));
    }
    if (format == CF_TEXT) {
        std::string utf8;
        if (!Host().FetchText(&utf8, kMaxTextBytes)) return nullptr;
        const std::string& text = utf8;  // the program's text is UTF-8 too
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, (DWORD)text.size() + 1);
        if (!block) return nullptr;
        char* p = (char*)GlobalLock(block);
        std::memcpy(p, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        return (HANDLE)block;
    }
    return nullptr;
}

void OfferToHost()
{
    if (!HasHost()) return;
    if (ClipboardEntry* b = Find(CF_BITMAP); b && b->data) {
        HostImage image;
        if (GdiBitmapToImage((HBITMAP)b->data, &image)) {
            Host().OfferImage(image);
            return;
        }
    }
    if (ClipboardEntry* t = Find(CF_TEXT); t && t->data) {
        const char* p = (const char*)GlobalLock((HGLOBAL)t->data);
        DWORD size = GlobalSize((HGLOBAL)t->data);
        std::string text = p ? std::string(p, strnlen(p, size)) : std::string();
        GlobalUnlock((HGLOBAL)t->data);
        Host().OfferText(TextToUtf8(text));
        return;
    }
    Host().ClearClipboard();
}

// Looks through the host events that have arrived, so a change among them counts before an open or
// a query is answered.
void TakeHostChanges()
{
    DrainHostEvents();
    for (const HostEvent& e : User().input)
        if (e.type == HostEventType::ClipboardChanged) ClipboardHostChanged();
}

}  // namespace

// Another program's offer replaces what we hold: our own data, and also the copies of an
// earlier offer that were fetched from the host, which are stale now. While the clipboard is
// open its handles are in use, so the change waits for CloseClipboard.
void ClipboardHostChanged()
{
    UserState& u = User();
    if (u.clipboardOpen) {
        u.hostChangePending = true;
        return;
    }
    u.hostChangePending = false;
    // The owner is told only while the data is still its own; once the host's content is newer,
    // the entries are fetched copies. The message goes out before FreeAll, so the handles are
    // still valid in the handler.
    if (!u.hostClipboardNewer && u.clipboardOwner && IsWindow(u.clipboardOwner))
        SendMessage(u.clipboardOwner, WM_DESTROYCLIPBOARD, 0, 0);
    FreeAll();
    u.clipboardOwner = nullptr;
    u.hostClipboardNewer = true;
    u.hostChangePending = false;
}

BOOL OpenClipboard(HWND owner)
{
    UserState& u = User();
    if (KernelFailureStrikes(KernelFailKind::ClipboardOpen)) return FALSE;
    // A second open by the same window succeeds but is not counted, so one close ends both.
    if (u.clipboardOpen) return u.clipboardOpenBy == owner;
    if (owner && !IsWindow(owner)) return FALSE;
    // Must come before the open flag is set, or a host change would be put off until the close.
    TakeHostChanges();
    u.clipboardOpen = true;
    u.clipboardOpenBy = owner;
    u.clipboardChanged = false;
    return TRUE;
}

BOOL CloseClipboard()
{
    UserState& u = User();
    if (!u.clipboardOpen) return FALSE;
    u.clipboardOpen = false;
    FreeFetched();
    if (u.clipboardChanged) {
        OfferToHost();  // ours came after any offer that arrived while it was open
        u.hostClipboardNewer = false;
        u.hostChangePending = false;
    }
    u.clipboardOpenBy = nullptr;
    if (u.hostChangePending) ClipboardHostChanged();
    return TRUE;
}

BOOL EmptyClipboard()
{
    UserState& u = User();
    if (!u.clipboardOpen) return FALSE;
    if (u.clipboardOwner && IsWindow(u.clipboardOwner)) SendMessage(u.clipboardOwner, WM_DESTROYCLIPBOARD, 0, 0);
    FreeAll();
    // The new owner is the window given to OpenClipboard, which may be null.
    u.clipboardOwner = u.clipboardOpenBy;
    // Emptying alone counts as a change, so a close with nothing set clears the host's clipboard
    // too.
    u.clipboardChanged = true;
    u.hostClipboardNewer = false;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    return UnlessOutOfMemory<HANDLE>(nullptr, [&]() -> HANDLE {
        UserState& u = User();
        if (!u.clipboardOpen || !format) return nullptr;
        // A refused handle stays the caller's.
        if (KernelFailureStrikes(KernelFailKind::ClipboardData)) return nullptr;
        if (format == CF_BITMAP && data && !GdiBitmapSize((HBITMAP)data, nullptr, nullptr, nullptr)) return nullptr;
        if (ClipboardEntry* e = Find(format)) {
            if (e->data != data) FreeData(*e);
            e->data = data;
            e->fetched = false;
        } else {
            u.clipboard.push_back({format, data});
        }
        u.clipboardChanged = true;
        u.hostClipboardNewer = false;
        return data;
    });
}

HANDLE GetClipboardData(UINT format)
{
    return UnlessOutOfMemory<HANDLE>(nullptr, [&]() -> HANDLE {
        if (!OpenedByCaller()) return nullptr;
        if (ClipboardEntry* e = Find(format)) return e->data;
        if (!User().hostClipboardNewer) return nullptr;
        HANDLE fetched = FetchFromHost(format);
        if (fetched) User().clipboard.push_back({format, fetched, true});
        return fetched;
    });
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    return UnlessOutOfMemory<BOOL>(FALSE, [&]() -> BOOL {
        TakeHostChanges();
        UserState& u = User();
        if (ClipboardEntry* e = Find(format)) return e->data != nullptr;
        if (!u.hostClipboardNewer || !HasHost()) return FALSE;
        if (format == CF_BITMAP) return Host().HasImage();
        if (format == CF_TEXT) {
            std::string probe;
            return Host().FetchText(&probe, kMaxTextBytes);
        }
        return FALSE;
    });
}

HWND GetClipboardOwner() { return User().clipboardOwner; }
HWND GetOpenClipboardWindow() { return User().clipboardOpen ? User().clipboardOpenBy : nullptr; }

int CountClipboardFormats()
{
    int n = 0;
    for (UINT f : {(UINT)CF_TEXT, (UINT)CF_BITMAP})
        if (IsClipboardFormatAvailable(f)) ++n;
    for (const ClipboardEntry& e : User().clipboard)
        if (e.format != CF_TEXT && e.format != CF_BITMAP) ++n;
    return n;
}

UINT EnumClipboardFormats(UINT format)
{
    if (!User().clipboardOpen) return 0;
    std::vector<UINT> formats;
    // The clipboard is open here, so a host change noticed by this query is only marked as pending
    // and the list is not emptied during the enumeration.
    for (UINT f : {(UINT)CF_TEXT, (UINT)CF_BITMAP})
        if (IsClipboardFormatAvailable(f)) formats.push_back(f);
    for (const ClipboardEntry& e : User().clipboard)
        if (e.format != CF_TEXT && e.format != CF_BITMAP) formats.push_back(e.format);
    if (!format) return formats.empty() ? 0 : formats.front();
    // The caller passes the last format it got, starting with 0. With text (1) and a bitmap (2)
    // present the answers are 1, 2 and then 0; a format not in the list also gives 0.
    auto it = std::find(formats.begin(), formats.end(), format);
    return it != formats.end() && it + 1 != formats.end() ? *(it + 1) : 0;
}

void ResetClipboard()
{
    FreeAll();
    UserState& u = User();
    u.clipboardOpen = false;
    u.clipboardOpenBy = u.clipboardOwner = nullptr;
    // With nothing of ours left, the next request for data looks to the host.
    u.hostClipboardNewer = true;
    u.hostChangePending = false;
}
