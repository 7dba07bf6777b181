// The blit engine and the calls built on it: PatBlt, BitBlt, StretchBlt, FillRect, FrameRect
// and InvertRect. A ternary raster operation is its truth table over pattern, source and
// destination (the code's third byte); the common ones take a short path chosen once per call.
#include "win/gdi/blit_internal.h"
#include "win/kernel/kernel.h"

#include "win/gdi/raster/raster.h"

#include <algorithm>
#include <cstdlib>

namespace {

uint8_t RopTable(DWORD rop) { return (uint8_t)(rop >> 16); }

bool UsesPattern(uint8_t t) { return (t >> 4) != (t & 0x0f); }

// Bit i of the table is the result for pattern bit (i & 4), source bit (i & 2), destination bit (i & 1).
HostPixel Rop3(uint8_t t, HostPixel p, HostPixel s, HostPixel d)
{
    HostPixel r = 0;
    for (int i = 0; i < 8; ++i)
        if (t >> i & 1) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return r & 0xffffff;
}

enum class Kind { Copy, NotCopy, And, Or, Xor, PatCopy, DstInvert, Generic };

Kind KindOf(uint8_t t)
{
    switch (t) {
    case 0xCC: return Kind::Copy;
    case 0x33: return Kind::NotCopy;
    case 0x88: return Kind::And;
    case 0xEE: return Kind::Or;
    case 0x66: return Kind::Xor;
    case 0xF0: return Kind::PatCopy;
    case 0x55: return Kind::DstInvert;
    }
    return Kind::Generic;
}

HostPixel Apply(Kind k, uint8_t t, HostPixel p, HostPixel s, HostPixel d)
{
    switch (k) {
    case Kind::Copy: return s;
    case Kind::NotCopy: return ~s & 0xffffff;
    case Kind::And: return s & d;
    case Kind::Or: return s | d;
    case Kind::Xor: return s ^ d;
    case Kind::PatCopy: return p;
    case Kind::DstInvert: return ~d & 0xffffff;
    case Kind::Generic: return Rop3(t, p, s, d);
    }
    return d;
}

// The source pixel for one destination pixel, in the destination's depth: one pixel, or the
// AND / OR of a block of them, each converted before they merge.
template <class Conv>
HostPixel SourcePixel(const BlitSource& src, const BlitMap& m, int ci, int ri, const Conv& conv)
{
    int c0 = m.col[ci], r0 = m.row[ri];
    const HostPixel* base = src.pixels + (size_t)r0 * src.width + c0;
    if (m.colCount[ci] == 1 && m.rowCount[ri] == 1) return conv(*base);
    bool andMerge = m.merge == BLACKONWHITE;
    HostPixel v = andMerge ? 0xffffff : 0;
    for (int r = 0; r < m.rowCount[ri]; ++r)
        for (int c = 0; c < m.colCount[ci]; ++c) {
            HostPixel s = conv(base[(size_t)r * src.width + c]);
            v = andMerge ? (v & s) : (v | s);
        }
    return v;
}

// A transparent hatch leaves the destination between its lines.
bool HatchGap(const DeviceContext* dc, int x, int y)
{
    return dc->brush.hatched && dc->bkMode == TRANSPARENT && dc->brush.bits[(y & 7) * 8 + (x & 7)];
}

HostPixel PatternAt(const DeviceContext* dc, bool mono, int x, int y)
{
    const DcBrush& b = dc->brush;
    auto dev = [&](COLORREF c) {
        HostPixel p = PixelFromColor(c);
        return mono ? MonoPixel(p) : p;
    };
    if (b.null) return dev(0xffffff);  // a hollow brush patterns as white, as a blank brush would
    if (!b.pattern) return dev(b.color);
    HostPixel bit = b.bits[(y & 7) * 8 + (x & 7)];
    if (b.hatched) return dev(bit ? dc->bkColor : b.color);
    if (b.patternMono) return dev(bit ? dc->bkColor : dc->textColor);
    return mono ? MonoPixel(bit) : bit;
}

}  // namespace

bool RopUsesSource(DWORD rop)
{
    uint8_t t = RopTable(rop);
    return ((t >> 2) & 0x33) != (t & 0x33);
}

void BlitAxis(int dst, int dstExtent, int src, int srcExtent, int mode, bool rows, int* dstStart,
    std::vector<int>* index, std::vector<int>* count)
{
    int d = std::abs(dstExtent), s = std::abs(srcExtent);
    *dstStart = dstExtent < 0 ? dst + dstExtent : dst;
    int srcStart = srcExtent < 0 ? src + srcExtent : src;
    bool mirror = (dstExtent < 0) != (srcExtent < 0);
    index->assign(d, -1);
    count->assign(d, 1);
    bool merge = s > d && mode != COLORONCOLOR;
    for (int i = 0; i < d; ++i) {
        int k = mirror ? d - 1 - i : i;
        int first, n = 1;
        if (merge) {
            first = (int)((long long)k * s / d);
            n = std::max(1, (int)((long long)(k + 1) * s / d) - first);
        } else {
            first = s == d ? k
                           : raster::StretchSourceIndex(
                                 k, s, d, rows ? raster::StretchAxis::Rows : raster::StretchAxis::Columns);
        }
        (*index)[i] = srcStart + first;
        (*count)[i] = n;
    }
}

// Without a source and with a solid pattern, each bit of the result depends on the
// destination bit alone: the operation becomes a pair of AND/XOR masks for the whole call.
static void PatternRun(DeviceContext* dc, const GdiSurface& s, const RECT& dst, uint8_t t)
{
    HostPixel p = PatternAt(dc, s.mono, 0, 0);
    HostPixel x = Rop3(t, p, 0, 0), a = x ^ Rop3(t, p, 0, 0xffffff);
    for (const RECT& clip : dc->clip) {
        RECT r = RectIntersect(RectIntersect(clip, dst), RECT{0, 0, s.width, s.height});
        if (RectEmpty(r)) continue;  // beside this clip rectangle or the surface: its edges cross
        DcAddDamage(dc, r);
        for (int y = r.top; y < r.bottom; ++y) {
            HostPixel* row = s.pixels + (size_t)y * s.width;
            if (a == 0)
                std::fill(row + r.left, row + r.right, x);
            else
                for (int i = r.left; i < r.right; ++i) row[i] = (row[i] & a) ^ x;
        }
    }
}

// How source pixels become destination pixels, decided once per call.
struct Conversion {
    enum { Same, MonoToColour, ColourToMono, DibToMono } how = Same;
    HostPixel zero = 0, one = 0, background = 0;
    HostPixel operator()(HostPixel p) const
    {
        switch (how) {
        case Same: return p;
        case MonoToColour: return p ? one : zero;
        case ColourToMono: return p == background ? 0xffffff : 0;
        case DibToMono: return MonoPixel(p);
        }
        return p;
    }
};

static Conversion ConversionFor(const BlitSource& src, const DeviceContext* dc, bool mono)
{
    Conversion c;
    if (src.format == SourceFormat::Mono && !mono) {
        c.how = Conversion::MonoToColour;
        c.zero = PixelFromColor(dc->textColor);
        c.one = PixelFromColor(dc->bkColor);
    } else if (src.format == SourceFormat::Color && mono) {
        c.how = Conversion::ColourToMono;
        c.background = src.background;
    } else if (src.format == SourceFormat::Dib && mono) {
        c.how = Conversion::DibToMono;
    }
    return c;
}

// The converted source pixels of destination row ri, columns [c0, c1) of the map, where has[]
// says a column has a source pixel.
static void GatherRow(const BlitSource& src, const BlitMap& m, int ri, int c0, int c1, const Conversion& conv,
    bool merging, const uint8_t* has, HostPixel* line)
{
    const HostPixel* srcRow = src.pixels + (size_t)m.row[ri] * src.width;
    if (!merging && conv.how == Conversion::Same) {
        for (int ci = c0; ci < c1; ++ci)
            if (has[ci]) line[ci] = srcRow[m.col[ci]];
        return;
    }
    for (int ci = c0; ci < c1; ++ci)
        if (has[ci]) line[ci] = merging ? SourcePixel(src, m, ci, ri, conv) : conv(srcRow[m.col[ci]]);
}

static bool RowComplete(const std::vector<uint8_t>& has, int c0, int c1)
{
    return std::all_of(has.begin() + c0, has.begin() + c1, [](uint8_t h) { return h != 0; });
}

// What one blit decided once: the operation, the pattern, the conversion, and the row buffer.
struct BlitJob {
    DeviceContext* dc;
    const BlitMap& m;
    const BlitSource* src;
    GdiSurface s;
    uint8_t t;
    Kind kind;
    bool pattern, solid, merging = false;
    HostPixel solidP = 0;
    Conversion conv;
    std::vector<HostPixel> line;
    std::vector<uint8_t> has;  // which map columns have a source pixel: the same on every row
};

// Applies the operation to columns [c0, c1) of row y from the gathered source pixels.
static void CombineRow(BlitJob& j, HostPixel* row, int y, int c0, int c1)
{
    if (j.kind == Kind::Copy) {
        for (int ci = c0; ci < c1; ++ci)
            if (j.has[ci]) row[ci] = j.line[ci];
        return;
    }
    for (int ci = c0; ci < c1; ++ci) {
        if (!j.has[ci]) continue;
        int x = j.m.dst.left + ci;
        if (j.pattern && !j.solid && HatchGap(j.dc, x, y)) continue;
        HostPixel p = !j.pattern ? 0 : j.solid ? j.solidP : PatternAt(j.dc, j.s.mono, x, y);
        row[ci] = Apply(j.kind, j.t, p, j.line[ci], row[ci]);
    }
}

// One destination rectangle already clipped: row by row.
static void RunRect(BlitJob& j, const RECT& r)
{
    const BlitMap& m = j.m;
    const int c0 = r.left - m.dst.left, c1 = r.right - m.dst.left;
    const bool complete = c0 < c1 && RowComplete(j.has, c0, c1);
    for (int y = r.top; y < r.bottom; ++y) {
        int ri = y - m.dst.top;
        HostPixel* row = j.s.pixels + (size_t)y * j.s.width + m.dst.left;
        if (j.src) {
            if (m.row[ri] < 0 || m.row[ri] + m.rowCount[ri] > j.src->height) continue;
            // A magnified row repeats the one above it: copy that instead of gathering again.
            bool repeat = y > r.top && m.row[ri] == m.row[ri - 1] && m.rowCount[ri] == m.rowCount[ri - 1];
            if (j.kind == Kind::Copy && complete && repeat) {
                std::copy(row - j.s.width + c0, row - j.s.width + c1, row + c0);
                continue;
            }
            GatherRow(*j.src, m, ri, c0, c1, j.conv, j.merging, j.has.data(), j.line.data());
        }
        CombineRow(j, row, y, c0, c1);
    }
}

void BlitRun(DeviceContext* dc, const BlitMap& m, const BlitSource* src, DWORD rop)
{
    GdiSurface s = DcSurface(dc);
    if (!s.pixels) return;
    if (!src && !dc->brush.pattern) return PatternRun(dc, s, m.dst, RopTable(rop));
    const uint8_t t = RopTable(rop);
    const int width = m.dst.right - m.dst.left;
    BlitJob j{dc, m, src, s, t, KindOf(t), UsesPattern(t), !dc->brush.pattern};
    j.solidP = j.pattern && j.solid ? PatternAt(dc, s.mono, 0, 0) : 0;
    j.conv = src ? ConversionFor(*src, dc, s.mono) : Conversion{};
    for (int n : m.colCount) j.merging |= n > 1;
    for (int n : m.rowCount) j.merging |= n > 1;
    j.line.assign(width, 0);
    j.has.assign(width, 1);
    if (src)
        for (int ci = 0; ci < width; ++ci) j.has[ci] = m.col[ci] >= 0 && m.col[ci] + m.colCount[ci] <= src->width;
    for (const RECT& clip : dc->clip) {
        RECT r = RectIntersect(RectIntersect(clip, m.dst), RECT{0, 0, s.width, s.height});
        if (RectEmpty(r)) continue;
        DcAddDamage(dc, r);
        RunRect(j, r);
    }
}

void MapRowRange(BlitMap* m, int height, int* first, int* count)
{
    int lo = height, hi = 0;
    for (size_t i = 0; i < m->row.size(); ++i) {
        if (m->row[i] < 0) continue;
        lo = std::min(lo, std::max(0, m->row[i]));
        hi = std::max(hi, std::min(height, m->row[i] + m->rowCount[i]));
    }
    if (lo >= hi) lo = hi = 0;
    for (int& r : m->row)
        if (r >= 0) r -= lo;
    *first = lo;
    *count = hi - lo;
}

// A blit within one surface reads a copy of the rows it needs, so that rows it has already
// written are not read again (scrolling a window's contents, for one).
static void CopyRowsApart(BlitSource* src, BlitMap* m)
{
    int first, count;
    MapRowRange(m, src->height, &first, &count);
    src->owned.assign(src->pixels + (size_t)first * src->width, src->pixels + (size_t)(first + count) * src->width);
    src->pixels = src->owned.data();
    src->height = count;
}

// ---- Sources from contexts -------------------------------------------------------------

// The pixels of a memory or framebuffer context, as they are.
static bool SourceFromDc(DeviceContext* dc, BlitSource* out)
{
    GdiSurface s = DcSurface(dc);
    if (!s.pixels) return false;
    out->width = s.width;
    out->height = s.height;
    out->format = s.mono ? SourceFormat::Mono : SourceFormat::Color;
    out->pixels = s.pixels;
    out->background = PixelFromColor(dc->bkColor);
    return true;
}

// Reads the part of `area` that lies on the screen into out (area's width per row), so that
// the host is only asked for pixels it has.
static void ReadScreenPart(const RECT& area, HostPixel* out)
{
    int sw = 0, sh = 0;
    if (!HasHost()) return;
    Host().GetScreenSize(&sw, &sh);
    RECT on = RectIntersect(area, RECT{0, 0, sw, sh});
    if (RectEmpty(on)) return;
    int w = on.right - on.left;
    std::vector<HostPixel> part((size_t)w * (on.bottom - on.top));
    Host().ReadScreen({on.left, on.top, on.right, on.bottom}, part.data());
    for (int y = on.top; y < on.bottom; ++y)
        std::copy_n(&part[(size_t)(y - on.top) * w], w,
            out + (size_t)(y - area.top) * (area.right - area.left) + (on.left - area.left));
}

// Reads only the screen area a blit needs: the screen can be large. An area beyond what any
// screen holds is refused.
static bool CropToMap(BlitSource* src, BlitMap* m)
{
    if (m->col.empty() || m->row.empty()) return false;
    int c0 = *std::min_element(m->col.begin(), m->col.end()), r0 = *std::min_element(m->row.begin(), m->row.end());
    int c1 = c0, r1 = r0;
    for (size_t i = 0; i < m->col.size(); ++i) c1 = std::max(c1, m->col[i] + m->colCount[i]);
    for (size_t i = 0; i < m->row.size(); ++i) r1 = std::max(r1, m->row[i] + m->rowCount[i]);
    int w = c1 - c0, h = r1 - r0;
    if ((long long)w * h > 64LL * 1024 * 1024) return false;
    src->owned.assign((size_t)w * h, 0);  // pixels beyond the screen read as black
    ReadScreenPart({c0, r0, c1, r1}, src->owned.data());
    src->pixels = src->owned.data();
    src->width = w;
    src->height = h;
    for (int& c : m->col) c -= c0;
    for (int& r : m->row) r -= r0;
    return true;
}

static bool MakeMap(DeviceContext* dst, int x, int y, int w, int h, DeviceContext* src, int xs, int ys, int ws, int hs,
    int mode, BlitMap* m)
{
    if (w == 0 || h == 0) return false;
    int left, top;
    for (int e : {w, h, ws, hs})
        if (e < -kMaxExtent || e > kMaxExtent) return false;
    int sx = src ? DevX(src, xs) : 0, sy = src ? DevY(src, ys) : 0;
    BlitAxis(DevX(dst, x), w, sx, src ? ws : w, mode, false, &left, &m->col, &m->colCount);
    BlitAxis(DevY(dst, y), h, sy, src ? hs : h, mode, true, &top, &m->row, &m->rowCount);
    m->dst = {left, top, left + std::abs(w), top + std::abs(h)};
    m->merge = mode;
    return true;
}

BOOL StretchBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int xs, int ys, int ws, int hs, DWORD rop)
{
    return UnlessOutOfMemory<BOOL>(FALSE, [&]() -> BOOL {
        DeviceContext* dst = DcFromHandle(hdst);
        if (!dst) return FALSE;
        bool needSource = RopUsesSource(rop);
        DeviceContext* src = needSource ? DcFromHandle(hsrc) : nullptr;
        if (needSource && (!src || ws == 0 || hs == 0)) return FALSE;
        BlitMap m;
        if (w == 0 || h == 0) return TRUE;
        if (!MakeMap(dst, x, y, w, h, src, xs, ys, ws, hs, dst->stretchMode, &m)) return FALSE;
        BlitSource source;
        if (src) {
            if (src->kind == DcKind::Display) {
                source.format = SourceFormat::Color;
                source.background = PixelFromColor(src->bkColor);
                if (!CropToMap(&source, &m)) return FALSE;
            } else if (!SourceFromDc(src, &source)) {
                return FALSE;
            } else if (source.pixels == DcSurface(dst).pixels) {
                CopyRowsApart(&source, &m);
            }
        }
        BlitRun(dst, m, src ? &source : nullptr, rop);
        GdiWriteSerialBump();
        return TRUE;
    });
}

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop)
{
    return StretchBlt(dst, x, y, w, h, src, xs, ys, w, h, rop);
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop)
{
    return UnlessOutOfMemory<BOOL>(FALSE, [&]() -> BOOL {
        if (RopUsesSource(rop)) return FALSE;
        // A hollow brush has no pattern to lay down.
        DeviceContext* dc = DcFromHandle(hdc);
        if (dc && dc->brush.null && UsesPattern(RopTable(rop))) return TRUE;
        return StretchBlt(hdc, x, y, w, h, nullptr, 0, 0, w, h, rop);
    });
}

// ---- Rectangles with a brush -----------------------------------------------------------

// A rectangle held within reach of 16-bit extents, far beyond any surface.
static RECT Rect16(const RECT& r)
{
    auto c = [](int v) { return std::clamp(v, -16384, 16383); };
    return {c(r.left), c(r.top), c(r.right), c(r.bottom)};
}

// Runs PatBlt with another brush in place of the selected one.
static BOOL PatBltWith(DeviceContext* dc, HDC hdc, const DcBrush& brush, int x, int y, int w, int h, DWORD rop)
{
    DcBrush kept = dc->brush;
    dc->brush = brush;
    BOOL ok = w > 0 && h > 0 ? PatBlt(hdc, x, y, w, h, rop) : TRUE;
    dc->brush = kept;
    return ok;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = DcFromHandle(hdc);
    const GdiObject* b = GdiLookup(HandleAs<HGDIOBJ>(brush), GdiType::Brush);
    if (!dc || !rect || !b) return 0;
    if (b->brush.null) return 1;
    RECT r = Rect16(*rect);
    return PatBltWith(dc, hdc, b->brush, r.left, r.top, r.right - r.left, r.bottom - r.top, PATCOPY);
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = DcFromHandle(hdc);
    const GdiObject* b = GdiLookup(HandleAs<HGDIOBJ>(brush), GdiType::Brush);
    if (!dc || !rect || !b) return 0;
    if (b->brush.null || rect->right <= rect->left || rect->bottom <= rect->top) return 1;
    const RECT r = Rect16(*rect);
    int w = r.right - r.left, h = r.bottom - r.top;
    PatBltWith(dc, hdc, b->brush, r.left, r.top, w, 1, PATCOPY);
    PatBltWith(dc, hdc, b->brush, r.left, r.bottom - 1, w, 1, PATCOPY);
    PatBltWith(dc, hdc, b->brush, r.left, r.top, 1, h, PATCOPY);
    PatBltWith(dc, hdc, b->brush, r.right - 1, r.top, 1, h, PATCOPY);
    return 1;
}

void InvertRect(HDC hdc, const RECT* rect)
{
    if (!rect || rect->right <= rect->left || rect->bottom <= rect->top) return;
    RECT r = Rect16(*rect);
    PatBlt(hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, DSTINVERT);
}
