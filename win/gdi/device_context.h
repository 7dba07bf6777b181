// The device context record and the pixel writers that every drawing call of GDI goes
// through, for GDI's own files (the figures, blits, text) and for USER, which hands out
// contexts over its windows' framebuffers.
//
// Coordinates given to the writers are logical: the writer adds the context's origin, clips
// to the clip rectangles and the surface, maps the colour to the surface's depth and applies
// the binary raster operation. Every surface keeps one 0x00RRGGBB value per pixel, so that a
// window's framebuffer is a HostFramebuffer the host can show; a monochrome surface holds
// only 0x000000 (bit 0) and 0xFFFFFF (bit 1).
#pragma once

#include "win/gdi/gdi.h"
#include "win/host/host.h"

#include <vector>

struct GdiObject;

// ---- Surfaces --------------------------------------------------------------------------
struct GdiSurface {
    int width = 0, height = 0;
    bool mono = false;
    HostPixel* pixels = nullptr;  // row-major, stride = width; null when there is nothing to draw on
};

// COLORREF (0x00BBGGRR) and host pixels (0x00RRGGBB) in both directions.
inline HostPixel PixelFromColor(COLORREF c) { return (HostPixel)((c & 0xff) << 16 | (c & 0xff00) | (c >> 16 & 0xff)); }
inline COLORREF ColorFromPixel(HostPixel p) { return (COLORREF)((p >> 16 & 0xff) | (p & 0xff00) | (p & 0xff) << 16); }
// A colour on a monochrome surface: white when nearer white than black.
HostPixel MonoPixel(HostPixel p);

// ---- The device context ----------------------------------------------------------------
enum class DcKind { Memory, Framebuffer, Display };

struct DcPen {
    int style = PS_SOLID;
    int width = 1;  // 0 is drawn as 1
    COLORREF color = 0;
};

struct DcBrush {
    bool null = false;          // NULL_BRUSH / BS_NULL: paints nothing
    COLORREF color = 0xFFFFFF;  // solid brushes
    bool pattern = false;       // hatched and pattern brushes: 8 × 8 pixels, aligned on the device
    bool patternMono = false;   // a monochrome pattern: 0 bits in the text colour, 1 in the background
    bool hatched = false;       // a hatch: 0 bits in `color`, 1 bits in the background (if opaque)
    HostPixel bits[64] = {};    // the pattern, row-major (monochrome: 0 or 0xFFFFFF)
};

struct DeviceContext {
    DcKind kind = DcKind::Memory;
    HBITMAP bitmap = nullptr;                // memory contexts: the selected bitmap
    GdiObject* bitmapRecord = nullptr;       // its record, held alive by the selection
    HostFramebuffer* framebuffer = nullptr;  // framebuffer contexts
    POINT origin{};                          // device position of logical (0, 0)
    // The visible area in device coordinates, as disjoint rectangles (USER's visible region);
    // `clip` is the same narrowed by the program's clipping calls. Both are kept disjoint so
    // that an inverting operation touches each pixel once.
    std::vector<RECT> visible;
    std::vector<RECT> clip;
    bool hasUserClip = false;    // the program's clip (SelectClipRgn, IntersectClipRect, ...)
    std::vector<RECT> userClip;  // device coordinates

    HPEN penHandle = nullptr;
    HBRUSH brushHandle = nullptr;
    HFONT fontHandle = nullptr;
    DcPen pen;      // the selected pen's attributes
    DcBrush brush;  // the selected brush's attributes
    int rop2 = R2_COPYPEN;
    POINT position{};  // the current position (logical)
    int dotCount = 0;  // the styled pen's pixel counter, continued from one LineTo to the next
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int stretchMode = BLACKONWHITE;

    RECT damage{};  // device rectangle bounding every pixel written since the last GdiTakeDamage

    std::vector<DeviceContext> saved;  // SaveDC's stack
    // The display context's cache of screen pixels, read a block at a time.
    RECT cacheRect{};
    std::vector<HostPixel> cache;
    unsigned cacheSerial = 0;
};

// The record behind a handle, or null for a handle that is not a live device context.
DeviceContext* DcFromHandle(HDC hdc);
// The surface the context draws on now (a bitmap's pixels or the framebuffer's).
GdiSurface DcSurface(const DeviceContext* dc);

// ---- Writers (logical coordinates; ROP2, origin, clip and depth applied) ---------------
// A span of row y from x0 to x1 inclusive; x0 > x1 paints nothing.
void DcPaintSpan(DeviceContext* dc, int y, int x0, int x1, COLORREF color);
void DcPaintPixel(DeviceContext* dc, int x, int y, COLORREF color);
// The same span painted with the selected brush (its pattern included); a null brush paints nothing.
void DcBrushSpan(DeviceContext* dc, int y, int x0, int x1);

// Adds a device rectangle to the context's damage.
void DcAddDamage(DeviceContext* dc, const RECT& r);
// The device rectangle (framebuffer coordinates) bounding what was drawn through the context
// since it was made or last asked, and clears it; false when nothing was drawn. USER presents
// just that part of a window when it releases a context.
bool GdiTakeDamage(HDC hdc, RECT* bounds);

// ---- Contexts over framebuffers, for USER ----------------------------------------------
// A context drawing on fb, its logical (0, 0) at `origin` in the framebuffer, clipped to the
// given rectangles (framebuffer coordinates; null: the whole framebuffer). The framebuffer
// must outlive the context; its size may change between calls. Release with DeleteDC.
HDC GdiCreateFramebufferDC(HostFramebuffer* fb, POINT origin, const RECT* clip, int count);

// ---- Bitmaps as host images, for USER's clipboard, cursors and icons -------------------
HBITMAP GdiCreateBitmapFromImage(const HostImage& image);  // a colour bitmap
// The same, taking the image's pixels as the bitmap's own without a copy (a picture fetched
// from the host for a paste is large); the image is left empty.
HBITMAP GdiCreateBitmapFromImage(HostImage&& image);
bool GdiBitmapToImage(HBITMAP bitmap, HostImage* image);  // monochrome: black and white
bool GdiBitmapSize(HBITMAP bitmap, int* width, int* height, bool* mono);

// The number of live objects (pens, brushes, fonts, bitmaps, regions) and contexts; tests use
// it to find leaks.
int GdiLiveObjectCount();
int GdiLiveDcCount();
