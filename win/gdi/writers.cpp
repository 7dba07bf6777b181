// The pixel writers every drawing call goes through: the binary raster operations as AND/XOR
// masks, clipping to the context's rectangles and surface, the monochrome mapping; and the
// single-pixel calls, with the display context reading the screen a block at a time.
#include "win/gdi/objects_internal.h"

#include <algorithm>

namespace {

unsigned writeSerial = 0;

// What each mask of an operation is made of: a binary operation on pen P and destination D
// is (D & and) ^ xor, with and and xor each one of 0, all ones, P or ~P.
enum Sel : uint8_t { Zero, One, Pen, NotPen };
struct Rop2Row {
    Sel andSel, xorSel;
};
constexpr Rop2Row kRop2[17] = {
    {One, Zero},       // (unused 0)
    {Zero, Zero},      // R2_BLACK         0
    {NotPen, NotPen},  // R2_NOTMERGEPEN   ~(P | D)
    {NotPen, Zero},    // R2_MASKNOTPEN    ~P & D
    {Zero, NotPen},    // R2_NOTCOPYPEN    ~P
    {Pen, Pen},        // R2_MASKPENNOT    P & ~D
    {One, One},        // R2_NOT           ~D
    {One, Pen},        // R2_XORPEN        P ^ D
    {Pen, One},        // R2_NOTMASKPEN    ~(P & D)
    {Pen, Zero},       // R2_MASKPEN       P & D
    {One, NotPen},     // R2_NOTXORPEN     ~(P ^ D)
    {One, Zero},       // R2_NOP           D
    {Pen, NotPen},     // R2_MERGENOTPEN   ~P | D
    {Zero, Pen},       // R2_COPYPEN       P
    {NotPen, One},     // R2_MERGEPENNOT   P | ~D
    {NotPen, Pen},     // R2_MERGEPEN      P | D
    {Zero, One},       // R2_WHITE         1
};

HostPixel Select(Sel s, HostPixel pen)
{
    switch (s) {
    case Zero: return 0;
    case One: return 0xffffff;
    case Pen: return pen;
    case NotPen: return ~pen & 0xffffff;
    }
    return 0;
}

// The device columns [x0, x1) of row dy that the clip rectangle r and the surface leave.
bool ClipRow(const RECT& r, const GdiSurface& s, int dy, int* x0, int* x1)
{
    if (dy < r.top || dy >= r.bottom) return false;
    *x0 = std::max({*x0, (int)r.left, 0});
    *x1 = std::min({*x1, (int)r.right, s.width});
    return *x0 < *x1;
}

HostPixel DevicePen(const GdiSurface& s, COLORREF color)
{
    HostPixel p = PixelFromColor(color);
    return s.mono ? MonoPixel(p) : p;
}

}  // namespace

HostPixel MonoPixel(HostPixel p)
{
    int sum = (int)(p >> 16 & 0xff) + (int)(p >> 8 & 0xff) + (int)(p & 0xff);
    return sum >= 384 ? 0xffffff : 0;
}

Rop2Masks Rop2For(int rop2, HostPixel pen)
{
    const Rop2Row& row = kRop2[rop2 >= R2_BLACK && rop2 <= R2_WHITE ? rop2 : R2_NOP];
    return {Select(row.andSel, pen), Select(row.xorSel, pen)};
}

void DcAddDamage(DeviceContext* dc, const RECT& r)
{
    if (RectEmpty(r)) return;
    RECT& d = dc->damage;
    d = RectEmpty(d) ? r
                     : RECT{std::min(d.left, r.left), std::min(d.top, r.top), std::max(d.right, r.right),
                           std::max(d.bottom, r.bottom)};
}

bool GdiTakeDamage(HDC hdc, RECT* bounds)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || RectEmpty(dc->damage)) return false;
    if (bounds) *bounds = dc->damage;
    dc->damage = {};
    return true;
}
void GdiWriteSerialBump() { writeSerial++; }

void DcPaintSpan(DeviceContext* dc, int y, int x0, int x1, COLORREF color)
{
    GdiSurface s = DcSurface(dc);
    int dy = DevY(dc, y);
    if (!s.pixels || x0 > x1 || dy < 0 || dy >= s.height) return;
    const Rop2Masks m = Rop2For(dc->rop2, DevicePen(s, color));
    HostPixel* row = s.pixels + (size_t)dy * s.width;
    for (const RECT& r : dc->clip) {
        int a = DevX(dc, x0), b = DevX(dc, x1) + 1;
        if (!ClipRow(r, s, dy, &a, &b)) continue;
        for (int x = a; x < b; ++x) row[x] = (row[x] & m.andMask) ^ m.xorMask;
        DcAddDamage(dc, {a, dy, b, dy + 1});
    }
    writeSerial++;
}

void DcPaintPixel(DeviceContext* dc, int x, int y, COLORREF color) { DcPaintSpan(dc, y, x, x, color); }

// A pattern brush's pixel at device (x, y), as a host pixel for this context; false where a
// transparent hatch leaves the destination.
static bool PatternPixel(const DeviceContext* dc, const GdiSurface& s, int x, int y, HostPixel* out)
{
    const DcBrush& b = dc->brush;
    HostPixel bit = b.bits[(y & 7) * 8 + (x & 7)];
    if (b.hatched) {
        if (bit && dc->bkMode == TRANSPARENT) return false;
        *out = DevicePen(s, bit ? dc->bkColor : b.color);
    } else if (b.patternMono) {
        *out = DevicePen(s, bit ? dc->bkColor : dc->textColor);
    } else {
        *out = s.mono ? MonoPixel(bit) : bit;
    }
    return true;
}

void DcBrushSpan(DeviceContext* dc, int y, int x0, int x1)
{
    if (dc->brush.null) return;
    if (!dc->brush.pattern) return DcPaintSpan(dc, y, x0, x1, dc->brush.color);
    GdiSurface s = DcSurface(dc);
    int dy = DevY(dc, y);
    if (!s.pixels || x0 > x1 || dy < 0 || dy >= s.height) return;
    HostPixel* row = s.pixels + (size_t)dy * s.width;
    for (const RECT& r : dc->clip) {
        int a = DevX(dc, x0), b = DevX(dc, x1) + 1;
        if (!ClipRow(r, s, dy, &a, &b)) continue;
        DcAddDamage(dc, {a, dy, b, dy + 1});
        for (int x = a; x < b; ++x) {
            HostPixel p;
            if (!PatternPixel(dc, s, x, dy, &p)) continue;
            Rop2Masks m = Rop2For(dc->rop2, p);
            row[x] = (row[x] & m.andMask) ^ m.xorMask;
        }
    }
    writeSerial++;
}

// ---- Single pixels ---------------------------------------------------------------------

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc) return CLR_INVALID;
    GdiSurface s = DcSurface(dc);
    int dx = DevX(dc, x), dy = DevY(dc, y);
    if (!s.pixels || dx < 0 || dy < 0 || dx >= s.width || dy >= s.height || !DcInClip(dc, dx, dy)) return CLR_INVALID;
    // SetPixel replaces the pixel whatever the raster operation.
    HostPixel p = DevicePen(s, color);
    s.pixels[(size_t)dy * s.width + dx] = p;
    DcAddDamage(dc, {dx, dy, dx + 1, dy + 1});
    writeSerial++;
    return ColorFromPixel(p);
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc) return CLR_INVALID;
    int dx = DevX(dc, x), dy = DevY(dc, y);
    if (dc->kind == DcKind::Display) return DisplayPixel(dc, dx, dy);
    GdiSurface s = DcSurface(dc);
    if (!s.pixels || dx < 0 || dy < 0 || dx >= s.width || dy >= s.height || !DcInClip(dc, dx, dy)) return CLR_INVALID;
    return ColorFromPixel(s.pixels[(size_t)dy * s.width + dx]);
}

// ---- The display context's view of the screen ------------------------------------------

// A block this size is read around the first pixel asked for, so that a 32 × 32 area read
// from its top-left corner costs one request to the host.
constexpr int kScreenBlock = 64;
constexpr int kScreenLead = 16;

static bool InRect(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

COLORREF DisplayPixel(DeviceContext* dc, int x, int y)
{
    if (!HasHost()) return CLR_INVALID;
    int w = 0, h = 0;
    Host().GetScreenSize(&w, &h);
    if (x < 0 || y < 0 || x >= w || y >= h) return CLR_INVALID;
    if (!InRect(dc->cacheRect, x, y) || dc->cacheSerial != writeSerial) {
        RECT r = {std::max(0, x - kScreenLead), std::max(0, y - kScreenLead), 0, 0};
        r.right = std::min(w, (int)r.left + kScreenBlock);
        r.bottom = std::min(h, (int)r.top + kScreenBlock);
        dc->cache.assign((size_t)(r.right - r.left) * (r.bottom - r.top), 0);
        if (!Host().ReadScreen({r.left, r.top, r.right, r.bottom}, dc->cache.data())) {
            dc->cacheRect = {};  // the host could not read it: no colour, and nothing kept
            return CLR_INVALID;
        }
        dc->cacheRect = r;
        dc->cacheSerial = writeSerial;
    }
    const RECT& c = dc->cacheRect;
    return ColorFromPixel(dc->cache[(size_t)(y - c.top) * (c.right - c.left) + (x - c.left)]);
}
