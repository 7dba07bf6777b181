// GDI's object records and the handle tables behind HGDIOBJ and HDC. A handle carries a
// slot index and the slot's generation, so a handle to a deleted object or context is
// recognised as dead and every call refuses it instead of touching freed memory.
#pragma once

#include "win/gdi/device_context.h"
#include "win/gdi/rect_lists.h"
#include "win/kernel/handle_table.h"

#include <memory>
#include <vector>

// GDI's handles hold 20 bits of slot (a program may hold about a million objects, and as many
// contexts, at once) and as many generation bits as fit beside them below the context tag (dc.cpp).
constexpr unsigned kGdiIndexBits = 20;
constexpr unsigned kGdiGenerationBits = sizeof(uintptr_t) >= 8 ? 32 : 10;
template <class T>
using GdiHandleTable = HandleTable<T, kGdiIndexBits, kGdiGenerationBits>;

enum class GdiType { Pen, Brush, Font, Bitmap, Region };

struct GdiFontFace;  // the realised font (text.cpp)

struct GdiObject {
    GdiType type = GdiType::Pen;
    bool stock = false;
    int refs = 0;                // selections in live contexts, saved states included
    bool deletePending = false;  // DeleteObject came while selected: freed at the last deselection

    LOGPEN logPen{};
    DcPen pen;
    LOGBRUSH logBrush{};
    DcBrush brush;
    // Bitmaps.
    int width = 0, height = 0;
    bool mono = true;
    std::vector<HostPixel> pixels;
    HDC selectedIn = nullptr;  // a bitmap lives in one memory context at a time (but the stock one)
    // Fonts.
    LOGFONT logFont{};
    std::shared_ptr<GdiFontFace> face;  // realised on first use
    unsigned faceGeneration = 0;        // the font paths' generation it was realised under
    // Regions: disjoint rectangles.
    std::vector<RECT> rects;
};

GdiObject* GdiLookup(HGDIOBJ handle);
GdiObject* GdiLookup(HGDIOBJ handle, GdiType type);
// The object behind a handle a context holds selected, even when its deletion is pending.
GdiObject* GdiSelected(HGDIOBJ handle);
HGDIOBJ GdiAddObject(std::unique_ptr<GdiObject> object);
// Counts a selection of the object in or out; an object whose deletion was deferred is freed
// at its last deselection.
void GdiAddRef(HGDIOBJ handle);
void GdiRelease(HGDIOBJ handle);

// The stock 1 × 1 monochrome bitmap that every memory context starts with.
HBITMAP GdiStockBitmap();

template <class T, class U>
T HandleAs(U h)
{
    return reinterpret_cast<T>(h);
}

// ---- Regions (regions.cpp) -------------------------------------------------------------
int RegionKind(const std::vector<RECT>& rects);  // NULLREGION, SIMPLEREGION or COMPLEXREGION

// ---- Context internals (dc.cpp) --------------------------------------------------------
// Recomputes the effective clip from the visible rectangles and the program's clip.
void DcUpdateClip(DeviceContext* dc);
// Device position of a logical point.
// Far-off coordinates are held well inside int, beyond any surface, so that no sum overflows.
inline int DevClamp(long long v) { return (int)(v < -(1LL << 28) ? -(1LL << 28) : v > (1LL << 28) ? (1LL << 28) : v); }
inline int DevX(const DeviceContext* dc, int x) { return DevClamp((long long)x + dc->origin.x); }
inline int DevY(const DeviceContext* dc, int y) { return DevClamp((long long)y + dc->origin.y); }
// Extents of blits are 16-bit values, as the calls of this system take them.
constexpr int kMaxExtent = 32767;
bool DcInClip(const DeviceContext* dc, int dx, int dy);  // device coordinates
// The display context's pixel at a screen position, through its cache; CLR_INVALID beyond the screen.
COLORREF DisplayPixel(DeviceContext* dc, int x, int y);

// ---- Raster operations (writers.cpp) ----------------------------------------------------
struct Rop2Masks {
    HostPixel andMask, xorMask;
};
Rop2Masks Rop2For(int rop2, HostPixel pen);
// Raised by every write to any surface: a display context's cache of the screen compares it
// to know whether the screen may have changed since it read it.
void GdiWriteSerialBump();
