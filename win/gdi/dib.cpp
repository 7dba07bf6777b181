// Device-independent bitmaps: the header's checks, decoding rows of 1, 4, 8 and 24 bits per
// pixel, StretchDIBits and SetDIBitsToDevice. A header is checked against the sizes of the
// header block and the bits before a byte is read; the public calls, which are not told
// those sizes, take them from the header (biSizeImage, when given, must hold the bits).
#include "win/gdi/dib_internal.h"
#include "win/kernel/kernel.h"

#include <algorithm>
#include <cstring>

namespace {

// Each public call derives the header and bit sizes and passes them to its Checked variant, which
// does the drawing. That variant has DibDescribe vet the header into a DibLayout, then builds a
// BlitMap from destination pixels to image columns and rows counted from the top. MapRowRange must
// run before DecodeRows, since it supplies the range of rows to decode into HostPixel values for
// BlitRun. A refused argument gives 0 before anything is drawn.
constexpr long long kMaxDibPixels = 64LL * 1024 * 1024;

bool DepthKnown(int bpp) { return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24; }

HostPixel TableColor(const RGBQUAD& q) { return (HostPixel)q.rgbRed << 16 | (HostPixel)q.rgbGreen << 8 | q.rgbBlue; }

// Pixel x of a packed row.
HostPixel RowPixel(const DibLayout& d, const uint8_t* row, int x)
{
    unsigned index;
    switch (d.bpp) {
    // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
    case 1: index = row[x >> 3] >> (7 - (x & 7)) & 1; break;
    case 4: index = (x & 1) ? row[x >> 1] & 0x0f : row[x >> 1] >> 4; break;
    case 8: index = row[x]; break;
    // 24-bit pixels are stored blue, green, red and need no palette.
    default: return (HostPixel)row[3 * x + 2] << 16 | (HostPixel)row[3 * x + 1] << 8 | row[3 * x];
    }
    // A table may be shorter than the depth allows: with 16 colours at 8 bits, index 200 lands
    // here.
    return index < d.palette.size() ? d.palette[index] : 0;  // beyond the table: black
}

}  // namespace

// Nothing is written to `out` until every check has passed, so a refused header leaves it
// untouched.
bool DibDescribe(const BITMAPINFO* info, size_t infoSize, UINT usage, DibLayout* out)
{
    if (!info || infoSize < sizeof(BITMAPINFOHEADER) || usage != DIB_RGB_COLORS) return false;
    BITMAPINFOHEADER h;
    // Copied out, so `info` needs neither alignment nor a complete BITMAPINFO behind it.
    std::memcpy(&h, info, sizeof h);
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > infoSize) return false;
    // Top-down images (negative height) are refused too. The product is taken in 64 bits so that
    // it cannot overflow before the comparison.
    if (h.biWidth <= 0 || h.biHeight <= 0 || (long long)h.biWidth * h.biHeight > kMaxDibPixels) return false;
    if (h.biPlanes != 1 || !DepthKnown(h.biBitCount) || h.biCompression != BI_RGB) return false;
    size_t colors = 0;
    if (h.biBitCount <= 8) {
        size_t most = (size_t)1 << h.biBitCount;
        if (h.biClrUsed > most) return false;
        // Zero means a full table, 16 entries at 4 bits; at 24 bits `colors` stays 0 and the
        // palette is empty.
        colors = h.biClrUsed ? h.biClrUsed : most;
    }
    if (h.biSize + colors * sizeof(RGBQUAD) > infoSize) return false;
    out->width = h.biWidth;
    out->height = h.biHeight;
    out->bpp = h.biBitCount;
    // Rounds up to 32 bits: 5 pixels of 24 bits are 120 bits, so 16 bytes.
    out->stride = ((size_t)h.biWidth * h.biBitCount + 31) / 32 * 4;
    out->sizeImage = h.biSizeImage;
    out->palette.resize(colors);
    // The table follows biSize bytes, not sizeof(BITMAPINFOHEADER), so longer headers work.
    const uint8_t* table = reinterpret_cast<const uint8_t*>(info) + h.biSize;
    for (size_t i = 0; i < colors; ++i) {
        RGBQUAD q;
        std::memcpy(&q, table + i * sizeof q, sizeof q);
        out->palette[i] = TableColor(q);
    }
    return true;
}

// Reads a whole BITMAPINFOHEADER on trust and only computes a size; DibDescribe still has to judge
// the header.
size_t DibInfoSize(const BITMAPINFO* info)
{
    if (!info) return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 4096 || h.biBitCount > 8) return h.biSize;
    size_t colors = h.biClrUsed ? h.biClrUsed : (size_t)1 << h.biBitCount;
    // The cap bounds the result when biClrUsed is absurd; DibDescribe refuses such a count anyway.
    // A plain 4-bit header gives 40 + 16 * 4 = 104.
    return h.biSize + std::min<size_t>(colors, 256) * sizeof(RGBQUAD);
}

// Rows [first, first + count) of the image, counted from its top, as a blit source. The
// bits hold `rows` scan lines starting at scan line `scan0` (scan lines count from the bottom).
static void DecodeRows(
    const DibLayout& d, const uint8_t* bits, int scan0, int rows, int first, int count, BlitSource* out)
{
    out->width = d.width;
    out->height = count;
    out->format = SourceFormat::Dib;
    out->owned.assign((size_t)d.width * count, 0);
    for (int r = 0; r < count; ++r) {
        // Turns a row from the top into an index into `bits`: height 10, first 2, r 0 and scan0 3
        // give 4.
        int scan = d.height - 1 - (first + r) - scan0;
        // Rows without a scan line keep the zeros assigned above.
        if (scan < 0 || scan >= rows) continue;
        const uint8_t* row = bits + (size_t)scan * d.stride;
        HostPixel* px = &out->owned[(size_t)r * d.width];
        for (int x = 0; x < d.width; ++x) px[x] = RowPixel(d, row, x);
    }
    // Points into out->owned, which must not be resized while `pixels` is in use.
    out->pixels = out->owned.data();
}

int StretchDIBitsChecked(HDC hdc, int xDst, int yDst, int wDst, int hDst, int xSrc, int ySrc, int wSrc, int hSrc,
    const void* bits, size_t bitsSize, const BITMAPINFO* info, size_t infoSize, UINT usage, DWORD rop)
{
    DeviceContext* dc = DcFromHandle(hdc);
    DibLayout d;
    if (!dc || !bits || !DibDescribe(info, infoSize, usage, &d)) return 0;
    // The whole image must be present even if a small part is drawn; a bitsSize of 0 from
    // ImpliedBits fails here.
    if (bitsSize < d.stride * d.height || wDst == 0 || hDst == 0 || wSrc == 0 || hSrc == 0) return 0;
    // Negative extents are allowed; bounding them first keeps std::abs below from overflowing.
    for (int e : {wDst, hDst, wSrc, hSrc})
        if (e < -kMaxExtent || e > kMaxExtent) return 0;
    BlitMap m;
    int left, top;
    BlitAxis(DevX(dc, xDst), wDst, xSrc, wSrc, dc->stretchMode, false, &left, &m.col, &m.colCount);
    // ySrc counts from the bottom, the map from the top: height 100, ySrc 10 and hSrc 20 start at
    // row 70.
    BlitAxis(DevY(dc, yDst), hDst, d.height - ySrc - hSrc, hSrc, dc->stretchMode, true, &top, &m.row, &m.rowCount);
    m.dst = {left, top, left + std::abs(wDst), top + std::abs(hDst)};
    m.merge = dc->stretchMode;
    int first, count;
    MapRowRange(&m, d.height, &first, &count);
    BlitSource src;
    DecodeRows(d, static_cast<const uint8_t*>(bits), 0, d.height, first, count, &src);
    BlitRun(dc, m, &src, rop);
    GdiWriteSerialBump();
    return std::abs(hSrc);
}

int SetDIBitsToDeviceChecked(HDC hdc, int xDst, int yDst, int w, int h, int xSrc, int ySrc, UINT startScan,
    UINT numScans, const void* bits, size_t bitsSize, const BITMAPINFO* info, size_t infoSize, UINT usage)
{
    DeviceContext* dc = DcFromHandle(hdc);
    DibLayout d;
    if (!dc || !bits || !DibDescribe(info, infoSize, usage, &d)) return 0;
    if (w <= 0 || h <= 0 || w > kMaxExtent || h > kMaxExtent || startScan >= (UINT)d.height || numScans == 0) return 0;
    // The check above keeps this subtraction from wrapping. Height 100, start 90 and 50 scans
    // asked leave 10.
    int scans = (int)std::min<UINT>(numScans, (UINT)d.height - startScan);
    // `bits` begins at startScan, so only the band's own scan lines have to be there.
    if (bitsSize < d.stride * scans) return 0;
    // Destination row j shows scan line ySrc + h - 1 - j (scan lines count from the bottom).
    BlitMap m;
    m.dst = {DevX(dc, xDst), DevY(dc, yDst), DevX(dc, xDst) + w, DevY(dc, yDst) + h};
    m.col.resize(w);
    m.colCount.assign(w, 1);
    m.row.resize(h);
    m.rowCount.assign(h, 1);
    for (int i = 0; i < w; ++i) m.col[i] = xSrc + i;
    // With height 100, ySrc 10 and h 20, j = 0 takes row 70 and j = 19 row 89.
    for (int j = 0; j < h; ++j) m.row[j] = d.height - 1 - (ySrc + h - 1 - j);
    int first, count;
    MapRowRange(&m, d.height, &first, &count);
    BlitSource src;
    DecodeRows(d, static_cast<const uint8_t*>(bits), (int)startScan, scans, first, count, &src);
    // Image rows outside the scan lines given are not drawn.
    for (int j = 0; j < h; ++j) {
        int scan = ySrc + h - 1 - j;
        // DecodeRows left these rows zero, so without the -1 they would be painted black.
        if (scan < (int)startScan || scan >= (int)startScan + scans) m.row[j] = -1;
    }
    BlitRun(dc, m, &src, SRCCOPY);
    GdiWriteSerialBump();
    return scans;
}

// The public calls: the header's own word on the size of the bits.
static size_t ImpliedBits(const BITMAPINFO* info, size_t infoSize, size_t rows)
{
    DibLayout d;
    if (!DibDescribe(info, infoSize, DIB_RGB_COLORS, &d)) return 0;
    size_t need = d.stride * rows;
    return d.sizeImage == 0 || d.sizeImage >= need ? need : 0;
}

int StretchDIBits(HDC hdc, int xDst, int yDst, int wDst, int hDst, int xSrc, int ySrc, int wSrc, int hSrc,
    const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    return UnlessOutOfMemory<int>(0, [&]() -> int {
        size_t infoSize = DibInfoSize(info);
        // Tested before the cast below, which would turn a negative height into a huge row count.
        if (!info || info->bmiHeader.biHeight <= 0) return 0;
        size_t bitsSize = ImpliedBits(info, infoSize, (size_t)info->bmiHeader.biHeight);
        return StretchDIBitsChecked(
            hdc, xDst, yDst, wDst, hDst, xSrc, ySrc, wSrc, hSrc, bits, bitsSize, info, infoSize, usage, rop);
    });
}

int SetDIBitsToDevice(HDC hdc, int xDst, int yDst, int w, int h, int xSrc, int ySrc, UINT startScan, UINT numScans,
    const void* bits, const BITMAPINFO* info, UINT usage)
{
    return UnlessOutOfMemory<int>(0, [&]() -> int {
        size_t infoSize = DibInfoSize(info);
        if (!info || info->bmiHeader.biHeight <= 0 || startScan >= (UINT)info->bmiHeader.biHeight) return 0;
        // Must cap the count just as SetDIBitsToDeviceChecked does, since bitsSize is compared
        // there with its own capped count.
        UINT scans = std::min<UINT>(numScans, (UINT)info->bmiHeader.biHeight - startScan);
        size_t bitsSize = ImpliedBits(info, infoSize, scans);
        return SetDIBitsToDeviceChecked(
            hdc, xDst, yDst, w, h, xSrc, ySrc, startScan, numScans, bits, bitsSize, info, infoSize, usage);
    });
}
