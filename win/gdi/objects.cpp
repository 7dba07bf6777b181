// GDI's object table: pens, brushes, fonts, bitmaps and regions behind generation-checked
// handles (a GdiHandleTable), the stock objects, and the calls that create, describe and delete them.
#include "win/gdi/objects_internal.h"
#include "win/kernel/kernel.h"

#include <cstring>

namespace {

// A function-local static is built on the first call, so the table exists before any object can be
// added, whatever order the program's globals are initialised in. Every add, find and remove here
// goes through this one instance.
GdiHandleTable<GdiObject>& Objects()
{
    static GdiHandleTable<GdiObject> table;
    return table;
}

HGDIOBJ HandleOf(uintptr_t value) { return reinterpret_cast<HGDIOBJ>(value); }
uintptr_t ValueOf(HGDIOBJ handle) { return reinterpret_cast<uintptr_t>(handle); }

}  // namespace

// An object marked deletePending is treated as absent even though its record still exists. That is
// what makes a deleted handle dead to callers while a context goes on using the object through
// GdiSelected.
GdiObject* GdiLookup(HGDIOBJ handle)
{
    GdiObject* o = GdiSelected(handle);
    return o && !o->deletePending ? o : nullptr;
}

// A live handle of the wrong type gives the same null as a dead one, so callers need a single
// check before using type-specific fields.
GdiObject* GdiLookup(HGDIOBJ handle, GdiType type)
{
    GdiObject* o = GdiLookup(handle);
    return o && o->type == type ? o : nullptr;
}

// Ownership of the record moves to the table; callers keep only the handle, and the record is
// freed by Objects().Remove.
HGDIOBJ GdiAddObject(std::unique_ptr<GdiObject> object) { return HandleOf(Objects().Add(std::move(object))); }

// A selected object may be pending deletion, so these look the slot up without GdiLookup's refusal.
GdiObject* GdiSelected(HGDIOBJ handle) { return Objects().Find(ValueOf(handle)); }

void GdiAddRef(HGDIOBJ handle)
{
    if (GdiObject* o = GdiSelected(handle)) o->refs++;
}

// Counterpart of GdiAddRef, and the second half of a deferred DeleteObject. With refs at 2 and
// deletePending set, the first release leaves 1 and keeps the record; the second reaches 0 and
// removes it. Pointers to the object must not be used after that.
void GdiRelease(HGDIOBJ handle)
{
    GdiObject* o = GdiSelected(handle);
    if (!o) return;
    // An unmatched release stops at 0 instead of driving the count negative.
    if (o->refs > 0) o->refs--;
    if (o->refs == 0 && o->deletePending) Objects().Remove(ValueOf(handle));
}

int GdiLiveObjectCount()
{
    int n = 0;
    // Empty slots are skipped, while objects pending deletion still count until their last
    // release.
    for (const auto& o : Objects().records)
        if (o && !o->stock) n++;
    return n;
}

// ---- Stock objects ---------------------------------------------------------------------

static DcPen PenAttributes(int style, int width, COLORREF color)
{
    DcPen p;
    p.style = style;
    // Width 0 is legal and draws one pixel wide, so the drawing width is at least 1.
    p.width = width < 1 ? 1 : width;
    p.color = color & 0xffffff;
    return p;
}

static std::unique_ptr<GdiObject> NewPen(int style, int width, COLORREF color)
{
    auto o = std::make_unique<GdiObject>();
    o->type = GdiType::Pen;
    // Two views are kept: logPen holds the values GetObject reports, and pen holds the normalised
    // ones. Width 0 is therefore reported as 0 but stored as 1 in pen.
    o->logPen = {(UINT)style, {width, 0}, color};
    o->pen = PenAttributes(style, width, color);
    return o;
}

static std::unique_ptr<GdiObject> NewSolidBrush(COLORREF color, bool null)
{
    auto o = std::make_unique<GdiObject>();
    o->type = GdiType::Brush;
    o->logBrush = {(UINT)(null ? BS_NULL : BS_SOLID), null ? 0 : color, 0};
    o->brush.null = null;
    o->brush.color = color & 0xffffff;
    return o;
}

std::unique_ptr<GdiObject> GdiNewStockFont(int object);  // text.cpp

static HGDIOBJ MakeStock(int object)
{
    std::unique_ptr<GdiObject> o;
    switch (object) {
    case WHITE_BRUSH: o = NewSolidBrush(0xFFFFFF, false); break;
    case LTGRAY_BRUSH: o = NewSolidBrush(0xC0C0C0, false); break;
    case GRAY_BRUSH: o = NewSolidBrush(0x808080, false); break;
    case DKGRAY_BRUSH: o = NewSolidBrush(0x404040, false); break;
    case BLACK_BRUSH: o = NewSolidBrush(0x000000, false); break;
    case NULL_BRUSH: o = NewSolidBrush(0, true); break;
    case WHITE_PEN: o = NewPen(PS_SOLID, 1, 0xFFFFFF); break;
    case BLACK_PEN: o = NewPen(PS_SOLID, 1, 0x000000); break;
    case NULL_PEN: o = NewPen(PS_NULL, 1, 0); break;
    default: o = GdiNewStockFont(object); break;
    }
    // A number that GdiNewStockFont cannot satisfy ends here as a null handle.
    if (!o) return nullptr;
    o->stock = true;
    return GdiAddObject(std::move(o));
}

HGDIOBJ GetStockObject(int object)
{
    // Handles are created on first request and then reused, so repeated calls return the same one.
    // A failed creation leaves the slot null, and the next call tries again.
    static HGDIOBJ stock[SYSTEM_FIXED_FONT + 1] = {};
    // The range check must come before the array is indexed. Index 9 has no stock object defined,
    // and no palette object is provided.
    if (object < 0 || object > SYSTEM_FIXED_FONT || object == 9 || object == DEFAULT_PALETTE) return nullptr;
    if (!stock[object]) stock[object] = MakeStock(object);
    return stock[object];
}

// One 1 × 1 monochrome bitmap is shared by all callers; its stock flag makes DeleteObject leave it
// in place.
HBITMAP GdiStockBitmap()
{
    static HGDIOBJ bitmap = nullptr;
    if (!bitmap) {
        auto o = std::make_unique<GdiObject>();
        o->type = GdiType::Bitmap;
        o->stock = true;
        o->width = o->height = 1;
        o->mono = true;
        o->pixels.assign(1, 0);
        bitmap = GdiAddObject(std::move(o));
    }
    return HandleAs<HBITMAP>(bitmap);
}

// ---- Pens and brushes ------------------------------------------------------------------

HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
    // Asked only after the style check, so a bad style is refused without consulting it.
    if (KernelFailureStrikes(KernelFailKind::Pen)) return nullptr;
    // A styled pen wider than one pixel draws solid, as on Windows' display drivers.
    if (style >= PS_DASH && style <= PS_DASHDOTDOT && width > 1) style = PS_SOLID;
    return HandleAs<HPEN>(GdiAddObject(NewPen(style, width < 0 ? 0 : width, color)));
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    return pen ? CreatePen((int)pen->lopnStyle, pen->lopnWidth.x, pen->lopnColor) : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    if (KernelFailureStrikes(KernelFailKind::Brush)) return nullptr;
    return HandleAs<HBRUSH>(GdiAddObject(NewSolidBrush(color, false)));
}

// Hatches as 8 × 8 masks: 1 where the hatch line lies (drawn in the brush colour).
static bool HatchBit(int hatch, int x, int y)
{
    // Lines sit on one row, column or diagonal of the cell, so tiling the 8 × 8 cell repeats them
    // every 8 pixels.
    switch (hatch) {
    case HS_HORIZONTAL: return y == 4;
    case HS_VERTICAL: return x == 4;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x == 7 - y;
    case HS_CROSS: return x == 4 || y == 4;
    case HS_DIAGCROSS: return x == y || x == 7 - y;
    }
    return false;
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    if (KernelFailureStrikes(KernelFailKind::Brush)) return nullptr;
    // Starts from a solid brush to get the type and colour set, then replaces the logical
    // description and adds the pattern.
    auto o = NewSolidBrush(color, false);
    o->logBrush = {BS_HATCHED, color, hatch};
    // The hatch lines are the pattern's 0 bits, painted in the brush colour; the 1 bits
    // between them take the background colour, or are left alone in transparent mode.
    o->brush.pattern = true;
    o->brush.hatched = true;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) o->brush.bits[y * 8 + x] = HatchBit(hatch, x, y) ? 0 : 0xFFFFFF;
    return HandleAs<HBRUSH>(GdiAddObject(std::move(o)));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    const GdiObject* b = GdiLookup(HandleAs<HGDIOBJ>(bitmap), GdiType::Bitmap);
    if (!b) return nullptr;
    if (KernelFailureStrikes(KernelFailKind::Brush)) return nullptr;
    auto o = NewSolidBrush(0, false);
    o->logBrush = {BS_PATTERN, 0, 0};
    o->brush.pattern = true;
    o->brush.patternMono = b->mono;
    // The modulo repeats a bitmap smaller than 8 × 8: with width 3, columns 3 and 6 read column 0
    // again. A larger one contributes only its top-left corner. Both dimensions must be nonzero,
    // or the modulo divides by zero.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            o->brush.bits[y * 8 + x] = b->pixels[(size_t)(y % b->height) * b->width + x % b->width];
    return HandleAs<HBRUSH>(GdiAddObject(std::move(o)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush) return nullptr;
    switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    // Hands out the shared stock brush rather than a new object; a later DeleteObject on it
    // succeeds and changes nothing.
    case BS_NULL: return HandleAs<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(brush->lbHatch, brush->lbColor);
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>((uintptr_t)brush->lbHatch));
    }
    return nullptr;
}

// ---- Describing and deleting -----------------------------------------------------------

static int CopyOut(const void* record, int recordSize, int size, void* out)
{
    // With no buffer, the answer is the size the caller needs to allocate. Otherwise the copy is
    // cut to the smaller of the two sizes, and a zero or negative size copies nothing.
    if (!out) return recordSize;
    int n = size < recordSize ? size : recordSize;
    if (n <= 0) return 0;
    std::memcpy(out, record, (size_t)n);
    return n;
}

int GetObject(HGDIOBJ object, int size, void* out)
{
    const GdiObject* o = GdiLookup(object);
    if (!o) return 0;
    switch (o->type) {
    case GdiType::Pen: return CopyOut(&o->logPen, sizeof(LOGPEN), size, out);
    case GdiType::Brush: return CopyOut(&o->logBrush, sizeof(LOGBRUSH), size, out);
    case GdiType::Font: return CopyOut(&o->logFont, sizeof(LOGFONT), size, out);
    case GdiType::Bitmap: {
        BITMAP bm{0, o->width, o->height, 0, 1, (BYTE)(o->mono ? 1 : 24), nullptr};
        // Rounds the row up to whole 16-bit words. A monochrome width of 17 gives (17 + 15) / 16 *
        // 2 = 4 bytes; a colour width of 3 gives (72 + 15) / 16 * 2 = 10.
        bm.bmWidthBytes = (o->width * bm.bmBitsPixel + 15) / 16 * 2;
        return CopyOut(&bm, sizeof(BITMAP), size, out);
    }
    case GdiType::Region: return 0;
    }
    return 0;
}

// A second call on a handle already pending fails, because GdiLookup no longer finds it.
BOOL DeleteObject(HGDIOBJ object)
{
    GdiObject* o = GdiLookup(object);
    if (!o) return FALSE;
    if (o->stock) return TRUE;  // stock objects outlive every request to delete them
    if (o->refs > 0) {
        // Still selected: the handle dies now; the record goes when the last context lets go.
        o->deletePending = true;
        return TRUE;
    }
    Objects().Remove(ValueOf(object));
    return TRUE;
}
