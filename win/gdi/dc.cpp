// Device contexts: memory contexts over bitmaps, contexts over USER's framebuffers, and the
// display context of the whole screen; selection of objects, saving and restoring state,
// the attribute calls and the device's capabilities.
#include "win/gdi/objects_internal.h"
#include "win/kernel/kernel.h"

#include <climits>

namespace {

// A function-local static, built on the first call, so no other file's static initialisation can
// reach the table before it exists.
GdiHandleTable<DeviceContext>& Contexts()
{
    static GdiHandleTable<DeviceContext> table;
    return table;
}

// Context handles are told apart from object handles by this bit, above the table's value.
constexpr uintptr_t kDcTag = uintptr_t(1) << (sizeof(uintptr_t) * 8 - 1);

// A quarter of the int range on each side, so the rectangle's width (about 2^30) and modest
// offsets added to its edges still fit in an int.
const RECT kEverything = {INT_MIN / 4, INT_MIN / 4, INT_MAX / 4, INT_MAX / 4};

// The table takes ownership of the record. A zero from Add means failure and becomes a null
// handle; otherwise the tag bit is set, so in a 32-bit build the value 5 gives 0x80000005.
HDC AddDc(std::unique_ptr<DeviceContext> dc)
{
    uintptr_t v = Contexts().Add(std::move(dc));
    return v ? reinterpret_cast<HDC>(kDcTag | v) : nullptr;
}

// Stores handles and copies the pen's and brush's attributes but counts no reference; each caller
// follows it with RefState(*dc, true).
void HoldDefaults(DeviceContext* dc)
{
    dc->penHandle = HandleAs<HPEN>(GetStockObject(BLACK_PEN));
    dc->brushHandle = HandleAs<HBRUSH>(GetStockObject(WHITE_BRUSH));
    dc->fontHandle = HandleAs<HFONT>(GetStockObject(SYSTEM_FONT));
    dc->pen = GdiLookup(HandleAs<HGDIOBJ>(dc->penHandle))->pen;
    dc->brush = GdiLookup(HandleAs<HGDIOBJ>(dc->brushHandle))->brush;
}

// Every object a state holds counts once, for it and for each saved copy.
void RefState(const DeviceContext& s, bool in)
{
    // The bitmap is left out on purpose: only the live context counts it, through SelectBitmap and
    // ReleaseBitmap, and saved copies merely carry its handle.
    for (HGDIOBJ h :
        {HandleAs<HGDIOBJ>(s.penHandle), HandleAs<HGDIOBJ>(s.brushHandle), HandleAs<HGDIOBJ>(s.fontHandle)})
        in ? GdiAddRef(h) : GdiRelease(h);
}

}  // namespace

DeviceContext* DcFromHandle(HDC hdc)
{
    uintptr_t v = reinterpret_cast<uintptr_t>(hdc);
    // A value without the tag bit, null included, is refused before the table is consulted.
    return v & kDcTag ? Contexts().Find(v & ~kDcTag) : nullptr;
}

int GdiLiveDcCount() { return Contexts().LiveCount(); }

// Computed afresh on each call, so a resized framebuffer is picked up. Display contexts, and
// contexts with nothing usable behind them, get the default surface with null pixels.
GdiSurface DcSurface(const DeviceContext* dc)
{
    GdiSurface s;
    if (dc->kind == DcKind::Memory) {
        GdiObject* b = dc->bitmapRecord;
        if (!b) return s;
        s = {b->width, b->height, b->mono, b->pixels.data()};
    } else if (dc->kind == DcKind::Framebuffer && dc->framebuffer) {
        HostFramebuffer* fb = dc->framebuffer;
        // The sign tests are needed beside the product: -2 by -3 multiplies to 6 in size_t and
        // would pass the size comparison alone.
        if ((size_t)fb->width * fb->height > fb->pixels.size() || fb->width < 0 || fb->height < 0) return s;
        s = {fb->width, fb->height, false, fb->pixels.data()};
    }
    return s;
}

// Must run after every change to visible, userClip or hasUserClip, since DcInClip reads only the
// combined result. The flag tells "no user clip" from an empty one, which blocks all drawing.
void DcUpdateClip(DeviceContext* dc)
{
    dc->clip = dc->hasUserClip ? RectsIntersect(dc->visible, dc->userClip) : dc->visible;
}

bool DcInClip(const DeviceContext* dc, int dx, int dy)
{
    // Right and bottom edges are exclusive: a rectangle from 0 to 10 holds pixel 9 but not 10.
    for (const RECT& r : dc->clip)
        if (dx >= r.left && dx < r.right && dy >= r.top && dy < r.bottom) return true;
    return false;
}

// ---- Creating and deleting -------------------------------------------------------------

static void SetMemoryBitmap(DeviceContext* dc, HBITMAP bitmap, GdiObject* b)
{
    // Takes no reference itself; the caller must already have added one. The user clip survives
    // the change of bitmap and is intersected again with the new bounds.
    dc->bitmap = bitmap;
    dc->bitmapRecord = b;
    dc->visible = {RECT{0, 0, b->width, b->height}};
    DcUpdateClip(dc);
}

HDC CreateCompatibleDC(HDC hdc)
{
    return UnlessOutOfMemory<HDC>(nullptr, [&]() -> HDC {
        // The given context is only checked for validity; none of its attributes are copied, and
        // null is accepted.
        if (hdc && !DcFromHandle(hdc)) return nullptr;
        if (KernelFailureStrikes(KernelFailKind::Dc)) return nullptr;
        auto dc = std::make_unique<DeviceContext>();
        dc->kind = DcKind::Memory;
        HoldDefaults(dc.get());
        RefState(*dc, true);
        HBITMAP stock = GdiStockBitmap();
        // Balanced by the GdiRelease in ReleaseBitmap, which runs for stock bitmaps too.
        GdiAddRef(HandleAs<HGDIOBJ>(stock));
        SetMemoryBitmap(dc.get(), stock, GdiLookup(HandleAs<HGDIOBJ>(stock)));
        return AddDc(std::move(dc));
    });
}

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData)
{
    return UnlessOutOfMemory<HDC>(nullptr, [&]() -> HDC {
        if (!driver || lstrcmpi(driver, "DISPLAY") != 0) return nullptr;
        if (KernelFailureStrikes(KernelFailKind::Dc)) return nullptr;
        auto dc = std::make_unique<DeviceContext>();
        dc->kind = DcKind::Display;
        HoldDefaults(dc.get());
        RefState(*dc, true);
        // Nothing drawn on the display context reaches the screen: its clip is empty.
        return AddDc(std::move(dc));
    });
}

HDC GdiCreateFramebufferDC(HostFramebuffer* fb, POINT origin, const RECT* clip, int count)
{
    if (!fb || count < 0) return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DcKind::Framebuffer;
    dc->framebuffer = fb;
    dc->origin = origin;
    HoldDefaults(dc.get());
    RefState(*dc, true);
    // Without a clip list the area is unbounded rather than the framebuffer's present size,
    // because that size may change during the context's life; the surface bounds then limit
    // drawing.
    dc->visible = clip ? RectsDisjoint(clip, count) : std::vector<RECT>{kEverything};
    DcUpdateClip(dc.get());
    return AddDc(std::move(dc));
}

static void ReleaseBitmap(DeviceContext* dc)
{
    // Framebuffer and display contexts hold no bitmap, so DeleteDC can call this for every kind.
    if (!dc->bitmap) return;
    // The back link is cleared before the release, while the selection's reference still keeps the
    // record alive. Stock bitmaps carry no link, as several contexts may hold one at once.
    if (GdiObject* b = GdiSelected(HandleAs<HGDIOBJ>(dc->bitmap)))
        if (!b->stock) b->selectedIn = nullptr;
    GdiRelease(HandleAs<HGDIOBJ>(dc->bitmap));
    dc->bitmap = nullptr;
    dc->bitmapRecord = nullptr;
}

BOOL DeleteDC(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc) return FALSE;
    // Each saved copy took its own pen, brush and font references in SaveDC, so each gives them
    // back here. The record leaves the table last because dc points to it.
    for (const DeviceContext& s : dc->saved) RefState(s, false);
    RefState(*dc, false);
    ReleaseBitmap(dc);
    Contexts().Remove(reinterpret_cast<uintptr_t>(hdc) & ~kDcTag);
    return TRUE;
}

// ---- Selecting objects -----------------------------------------------------------------

static HGDIOBJ SelectBitmap(HDC hdc, DeviceContext* dc, HGDIOBJ handle, GdiObject* b)
{
    if (dc->kind != DcKind::Memory) return nullptr;
    HGDIOBJ previous = HandleAs<HGDIOBJ>(dc->bitmap);
    // Selecting the bitmap already held changes nothing, so its count and back link stay as they
    // are.
    if (handle == previous) return previous;
    if (!b->stock && b->selectedIn && b->selectedIn != hdc) return nullptr;  // in another context
    GdiAddRef(handle);
    ReleaseBitmap(dc);
    if (!b->stock) b->selectedIn = hdc;
    SetMemoryBitmap(dc, HandleAs<HBITMAP>(handle), b);
    return previous;
}

template <class H>
static HGDIOBJ Swap(H& slot, HGDIOBJ handle)
{
    // The new reference is added before the old one is dropped; otherwise reselecting an object
    // whose only reference is this slot would bring its count to zero midway.
    HGDIOBJ previous = HandleAs<HGDIOBJ>(slot);
    GdiAddRef(handle);
    GdiRelease(previous);
    slot = HandleAs<H>(handle);
    return previous;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    DeviceContext* dc = DcFromHandle(hdc);
    GdiObject* o = GdiLookup(object);
    if (!dc || !o) return nullptr;
    switch (o->type) {
    // The attributes are copied along with the handle, so the context's pen always matches
    // penHandle; the brush case does the same.
    case GdiType::Pen: dc->pen = o->pen; return Swap(dc->penHandle, object);
    case GdiType::Brush: dc->brush = o->brush; return Swap(dc->brushHandle, object);
    case GdiType::Font: return Swap(dc->fontHandle, object);
    case GdiType::Bitmap: return SelectBitmap(hdc, dc, object, o);
    // The result is SelectClipRgn's integer status cast to a handle, not a previous object, so it
    // must not be selected back.
    case GdiType::Region: return reinterpret_cast<HGDIOBJ>((uintptr_t)SelectClipRgn(hdc, HandleAs<HRGN>(object)));
    }
    return nullptr;
}

// ---- Saving and restoring --------------------------------------------------------------

int SaveDC(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc) return 0;
    DeviceContext copy = *dc;
    // The copy drops the older levels, which stay in the live context's stack; keeping them would
    // nest the whole stack inside every new entry.
    copy.saved.clear();
    copy.cache.clear();
    RefState(copy, true);
    dc->saved.push_back(std::move(copy));
    // The new depth serves as the level to restore: the first save returns 1.
    return (int)dc->saved.size();
}

// The selected bitmap, the target and the visible area stay; the rest returns to the saved state.
BOOL RestoreDC(HDC hdc, int saved)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc) return FALSE;
    // Negative values count back from the top: with three levels saved, -1 gives 3 and -3 gives 1,
    // while 0 and -4 fail the range check below.
    int level = saved < 0 ? (int)dc->saved.size() + 1 + saved : saved;
    if (level < 1 || level > (int)dc->saved.size()) return FALSE;
    DeviceContext s = std::move(dc->saved[level - 1]);
    // Levels above the restored one are discarded with their references. With three saved and
    // level 1 restored, indexes 1 and 2 are released, and index 0 has already been moved into s.
    for (size_t i = level; i < dc->saved.size(); ++i) RefState(dc->saved[i], false);
    dc->saved.resize(level - 1);
    // The current selections give up their references here, before the assignment below overwrites
    // their handles.
    RefState(*dc, false);
    s.kind = dc->kind;
    s.bitmap = dc->bitmap;
    s.bitmapRecord = dc->bitmapRecord;
    s.framebuffer = dc->framebuffer;
    s.visible = dc->visible;
    s.damage = dc->damage;  // what was drawn stays drawn
    // The remaining stack must move into s first, or assigning s over the context would lose the
    // lower levels.
    s.saved = std::move(dc->saved);
    *dc = std::move(s);  // the saved copy's references pass to the context
    // The saved clip may belong to a bitmap since replaced, so it is rebuilt from the present
    // visible area and the restored user clip.
    DcUpdateClip(dc);
    return TRUE;
}

// ---- Attributes ------------------------------------------------------------------------

template <class T, class V>
static T SetField(HDC hdc, T DeviceContext::*field, V value, T failure)
{
    // Validation is left to the callers; this only swaps the value and returns the old one, or the
    // caller's failure value for a dead handle.
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc) return failure;
    T previous = dc->*field;
    dc->*field = (T)value;
    return previous;
}

template <class T>
static T GetField(HDC hdc, T DeviceContext::*field, T failure)
{
    DeviceContext* dc = DcFromHandle(hdc);
    return dc ? dc->*field : failure;
}

int SetROP2(HDC hdc, int rop2)
{
    // Valid codes start at 1, so 0 can only mean failure.
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
    return SetField(hdc, &DeviceContext::rop2, rop2, 0);
}
int GetROP2(HDC hdc) { return GetField(hdc, &DeviceContext::rop2, 0); }
COLORREF SetTextColor(HDC hdc, COLORREF c)
{
    // Masking off the top byte also keeps a stored colour from ever equalling CLR_INVALID, so the
    // failure result stays distinct.
    return SetField(hdc, &DeviceContext::textColor, c & 0xffffff, CLR_INVALID);
}
COLORREF GetTextColor(HDC hdc) { return GetField(hdc, &DeviceContext::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC hdc, COLORREF c) { return SetField(hdc, &DeviceContext::bkColor, c & 0xffffff, CLR_INVALID); }
COLORREF GetBkColor(HDC hdc) { return GetField(hdc, &DeviceContext::bkColor, CLR_INVALID); }

int SetBkMode(HDC hdc, int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return SetField(hdc, &DeviceContext::bkMode, mode, 0);
}
int GetBkMode(HDC hdc) { return GetField(hdc, &DeviceContext::bkMode, 0); }

int SetStretchBltMode(HDC hdc, int mode)
{
    if (mode < BLACKONWHITE || mode > COLORONCOLOR) return 0;
    return SetField(hdc, &DeviceContext::stretchMode, mode, 0);
}
int GetStretchBltMode(HDC hdc) { return GetField(hdc, &DeviceContext::stretchMode, 0); }

DWORD GetCurrentPosition(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    // Only the low 16 bits of each coordinate survive, x in the low word: (3, 2) gives 0x00020003.
    // A dead handle gives the same 0 as position (0, 0).
    return dc ? (DWORD)MAKELONG(dc->position.x, dc->position.y) : 0;
}

// ---- Capabilities ----------------------------------------------------------------------

static void ScreenSize(int* w, int* h)
{
    *w = 640;
    *h = 480;
    // The 640 by 480 set above stands only when there is no host to ask.
    if (HasHost()) Host().GetScreenSize(w, h);
}

int GetDeviceCaps(HDC hdc, int index)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc) return 0;
    int w, h;
    ScreenSize(&w, &h);
    // Depth follows the bitmap now selected, so the answers for BITSPIXEL and NUMCOLORS can change
    // after SelectObject.
    bool mono = dc->kind == DcKind::Memory && DcSurface(dc).mono;
    switch (index) {
    case DRIVERVERSION: return 0x30a;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: return w;
    case VERTRES: return h;
    // 25.4 / 96 scaled by ten to stay in integers, multiplying first: 640 pixels give 169 and 480
    // give 127, fractions dropped.
    case HORZSIZE: return w * 254 / 960;  // millimetres at 96 dots per inch
    case VERTSIZE: return h * 254 / 960;
    case BITSPIXEL: return mono ? 1 : 24;
    case PLANES: return 1;
    case NUMCOLORS: return mono ? 2 : -1;
    case NUMBRUSHES: return -1;
    case NUMPENS: return -1;
    case ASPECTX:
    case ASPECTY: return 10;
    // The diagonal of a 10 by 10 pixel aspect, 14.14 cut to an integer.
    case ASPECTXY: return 14;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return 0;
    }
    // An index not listed above reports 0, the same as a dead handle.
    return 0;
}
