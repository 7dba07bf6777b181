// Device-dependent bitmaps: monochrome and 24-bit colour, their byte layout for
// CreateBitmap, GetBitmapBits and SetBitmapBits, and their exchange with host images.
//
// The layout: rows top-down, each bmWidthBytes long (rounded up to a whole 16-bit word).
// Monochrome rows carry the leftmost pixel in the highest bit of their first byte, 1 = white;
// colour rows carry 3 bytes per pixel, blue, green, red.
#include "win/gdi/objects_internal.h"
#include "win/kernel/kernel.h"

#include <algorithm>
#include <cstring>

namespace {

// Bitmaps larger than this are refused, so that a wild size cannot exhaust memory.
constexpr long long kMaxBitmapPixels = 64LL * 1024 * 1024;

int WidthBytes(int width, bool mono) { return (width * (mono ? 1 : 24) + 15) / 16 * 2; }

void PackRow(const HostPixel* px, int width, bool mono, uint8_t* out)
{
    std::memset(out, 0, (size_t)WidthBytes(width, mono));
    for (int x = 0; x < width; ++x) {
        if (mono) {
            if (px[x]) out[x >> 3] |= (uint8_t)(0x80 >> (x & 7));
        } else {
            out[3 * x] = (uint8_t)px[x];
            out[3 * x + 1] = (uint8_t)(px[x] >> 8);
            out[3 * x + 2] = (uint8_t)(px[x] >> 16);
        }
    }
}

void UnpackRow(const uint8_t* in, int width, bool mono, HostPixel* px)
{
    for (int x = 0; x < width; ++x) {
        if (mono)
            px[x] = (in[x >> 3] & (0x80 >> (x & 7))) ? 0xffffff : 0;
        else
            px[x] = (HostPixel)in[3 * x] | (HostPixel)in[3 * x + 1] << 8 | (HostPixel)in[3 * x + 2] << 16;
    }
}

std::vector<uint8_t> Pack(const GdiObject& b)
{
    size_t stride = (size_t)WidthBytes(b.width, b.mono);
    std::vector<uint8_t> bytes(stride * b.height);
    for (int y = 0; y < b.height; ++y) PackRow(&b.pixels[(size_t)y * b.width], b.width, b.mono, &bytes[y * stride]);
    return bytes;
}

void Unpack(const std::vector<uint8_t>& bytes, GdiObject* b)
{
    size_t stride = (size_t)WidthBytes(b->width, b->mono);
    for (int y = 0; y < b->height; ++y)
        UnpackRow(&bytes[y * stride], b->width, b->mono, &b->pixels[(size_t)y * b->width]);
}

HBITMAP NewBitmap(int width, int height, bool mono)
{
    if (width < 0 || height < 0 || (long long)width * height > kMaxBitmapPixels) return nullptr;
    if (width == 0 || height == 0) width = height = 1, mono = true;
    auto o = std::make_unique<GdiObject>();
    o->type = GdiType::Bitmap;
    o->width = width;
    o->height = height;
    o->mono = mono;
    o->pixels.assign((size_t)width * height, 0);
    return HandleAs<HBITMAP>(GdiAddObject(std::move(o)));
}

GdiObject* Bitmap(HBITMAP bitmap) { return GdiLookup(HandleAs<HGDIOBJ>(bitmap), GdiType::Bitmap); }

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    return UnlessOutOfMemory<HBITMAP>(nullptr, [&]() -> HBITMAP {
        UINT depth = planes * bitsPerPixel;
        if (depth != 1 && depth != 24) return nullptr;
        if (KernelFailureStrikes(KernelFailKind::Bitmap, nullptr, -1, width, height)) return nullptr;
        HBITMAP h = NewBitmap(width, height, depth == 1);
        if (h && bits) {
            GdiObject* b = Bitmap(h);
            SetBitmapBits(h, (DWORD)(WidthBytes(b->width, b->mono) * b->height), bits);
        }
        return h;
    });
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm)
{
    if (!bm) return nullptr;
    // The rows are read with the width the record gives, which must hold the pixels.
    bool mono = bm->bmPlanes * bm->bmBitsPixel == 1;
    if (bm->bmBits && bm->bmWidthBytes != WidthBytes(bm->bmWidth, mono)) return nullptr;
    return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    return UnlessOutOfMemory<HBITMAP>(nullptr, [&]() -> HBITMAP {
        DeviceContext* dc = DcFromHandle(hdc);
        if (hdc && !dc) return nullptr;
        if (KernelFailureStrikes(KernelFailKind::Bitmap, nullptr, -1, width, height)) return nullptr;
        bool mono = dc && dc->kind == DcKind::Memory && DcSurface(dc).mono;
        return NewBitmap(width, height, mono);
    });
}

LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits)
{
    return UnlessOutOfMemory<LONG>(0, [&]() -> LONG {
        GdiObject* b = Bitmap(bitmap);
        if (!b || !bits || count <= 0) return 0;
        size_t stride = (size_t)WidthBytes(b->width, b->mono), total = stride * b->height;
        if ((size_t)count >= total) {  // the whole bitmap: packed straight into the caller's buffer
            uint8_t* out = static_cast<uint8_t*>(bits);
            for (int y = 0; y < b->height; ++y)
                PackRow(&b->pixels[(size_t)y * b->width], b->width, b->mono, out + y * stride);
            return (LONG)total;
        }
        std::vector<uint8_t> bytes = Pack(*b);
        std::memcpy(bits, bytes.data(), (size_t)count);
        return count;
    });
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits)
{
    return UnlessOutOfMemory<LONG>(0, [&]() -> LONG {
        GdiObject* b = Bitmap(bitmap);
        if (!b || !bits || count == 0) return 0;
        std::vector<uint8_t> bytes = Pack(*b);
        size_t n = std::min(bytes.size(), (size_t)count);
        std::memcpy(bytes.data(), bits, n);
        Unpack(bytes, b);
        return (LONG)n;
    });
}

// ---- Host images -----------------------------------------------------------------------

HBITMAP GdiCreateBitmapFromImage(const HostImage& image)
{
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() < (size_t)image.width * image.height)
        return nullptr;
    HBITMAP h = NewBitmap(image.width, image.height, false);
    if (GdiObject* b = Bitmap(h))
        for (size_t i = 0; i < b->pixels.size(); ++i) b->pixels[i] = image.pixels[i] & 0xffffff;
    return h;
}

HBITMAP GdiCreateBitmapFromImage(HostImage&& image)
{
    size_t count = (size_t)std::max(image.width, 0) * std::max(image.height, 0);
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != count || (long long)count > kMaxBitmapPixels)
        return GdiCreateBitmapFromImage(static_cast<const HostImage&>(image));
    auto o = std::make_unique<GdiObject>();
    o->type = GdiType::Bitmap;
    o->width = image.width;
    o->height = image.height;
    o->mono = false;
    o->pixels = std::move(image.pixels);  // host pixels are 0x00RRGGBB already
    image = {};
    return HandleAs<HBITMAP>(GdiAddObject(std::move(o)));
}

bool GdiBitmapToImage(HBITMAP bitmap, HostImage* image)
{
    GdiObject* b = Bitmap(bitmap);
    if (!b || !image) return false;
    image->width = b->width;
    image->height = b->height;
    image->pixels = b->pixels;
    return true;
}

bool GdiBitmapSize(HBITMAP bitmap, int* width, int* height, bool* mono)
{
    GdiObject* b = Bitmap(bitmap);
    if (!b) return false;
    if (width) *width = b->width;
    if (height) *height = b->height;
    if (mono) *mono = b->mono;
    return true;
}
