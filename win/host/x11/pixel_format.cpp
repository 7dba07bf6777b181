// Pixel packing for TrueColor screens of 15 bits and more.
#include "win/host/x11/pixel_format.h"

#include <cstring>

static bool ChannelFromMask(unsigned long mask, X11Channel* channel)
{
    if (mask == 0) return false;
    int low = 0;
    while (!(mask >> low & 1)) ++low;
    int bits = 0;
    while (low + bits < 64 && (mask >> (low + bits) & 1)) ++bits;
    if (low + bits < 64 && (mask >> (low + bits)) != 0) return false;  // a gap in the mask
    channel->shift = low;
    channel->bits = bits;
    return true;
}

bool X11FormatFromMasks(
    unsigned long red, unsigned long green, unsigned long blue, int bitsPerPixel, X11PixelFormat* format)
{
    X11PixelFormat f;
    f.bitsPerPixel = bitsPerPixel;
    if (!ChannelFromMask(red, &f.red) || !ChannelFromMask(green, &f.green) || !ChannelFromMask(blue, &f.blue))
        return false;
    if (bitsPerPixel != 16 && bitsPerPixel != 32) return false;
    *format = f;
    return true;
}

bool X11IsNativeFormat(const X11PixelFormat& f)
{
    return f.bitsPerPixel == 32 && f.red.shift == 16 && f.red.bits == 8 && f.green.shift == 8 && f.green.bits == 8 &&
           f.blue.shift == 0 && f.blue.bits == 8;
}

static uint32_t PackChannel(const X11Channel& c, uint32_t value8)
{
    uint32_t v = c.bits >= 8 ? value8 << (c.bits - 8) : value8 >> (8 - c.bits);
    return v << c.shift;
}

static uint32_t UnpackChannel(const X11Channel& c, uint32_t value)
{
    uint32_t v = (value >> c.shift) & ((1u << c.bits) - 1);
    if (c.bits >= 8) return v >> (c.bits - 8);
    uint32_t wide = v << (8 - c.bits);
    for (int filled = c.bits; filled < 8; filled += c.bits) wide |= v << (8 - c.bits) >> filled;
    return wide & 0xff;
}

uint32_t X11PackPixel(const X11PixelFormat& f, HostPixel p)
{
    return PackChannel(f.red, p >> 16 & 0xff) | PackChannel(f.green, p >> 8 & 0xff) | PackChannel(f.blue, p & 0xff);
}

HostPixel X11UnpackPixel(const X11PixelFormat& f, uint32_t v)
{
    return UnpackChannel(f.red, v) << 16 | UnpackChannel(f.green, v) << 8 | UnpackChannel(f.blue, v);
}

void X11PackRow(const X11PixelFormat& f, const HostPixel* from, int count, void* to)
{
    if (X11IsNativeFormat(f)) {
        std::memcpy(to, from, (size_t)count * 4);
    } else if (f.bitsPerPixel == 16) {
        auto* out = static_cast<uint16_t*>(to);
        for (int i = 0; i < count; ++i) out[i] = (uint16_t)X11PackPixel(f, from[i]);
    } else {
        auto* out = static_cast<uint32_t*>(to);
        for (int i = 0; i < count; ++i) out[i] = X11PackPixel(f, from[i]);
    }
}

void X11UnpackRow(const X11PixelFormat& f, const void* from, int count, HostPixel* to)
{
    if (X11IsNativeFormat(f)) {
        const auto* in = static_cast<const uint32_t*>(from);
        for (int i = 0; i < count; ++i) to[i] = in[i] & 0x00ffffffu;
    } else if (f.bitsPerPixel == 16) {
        const auto* in = static_cast<const uint16_t*>(from);
        for (int i = 0; i < count; ++i) to[i] = X11UnpackPixel(f, in[i]);
    } else {
        const auto* in = static_cast<const uint32_t*>(from);
        for (int i = 0; i < count; ++i) to[i] = X11UnpackPixel(f, in[i]);
    }
}
