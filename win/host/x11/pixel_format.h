// How a TrueColor screen packs a pixel, and the conversions between that and the host
// boundary's 0x00RRGGBB. Kept free of X headers so that it can be tested on its own.
#pragma once

#include "win/host/host.h"

#include <cstdint>

struct X11Channel {
    int shift = 0, bits = 0;  // where the channel's top bit sits and how many bits it has
};

struct X11PixelFormat {
    X11Channel red, green, blue;
    int bitsPerPixel = 32;  // 16 or 32 in the images we make
};

// The channel layout of a visual's masks; false when a mask is empty or not contiguous.
bool X11FormatFromMasks(
    unsigned long red, unsigned long green, unsigned long blue, int bitsPerPixel, X11PixelFormat* format);

// True when the screen's pixel is 0x00RRGGBB itself, so framebuffers go out unconverted.
bool X11IsNativeFormat(const X11PixelFormat& format);

uint32_t X11PackPixel(const X11PixelFormat& format, HostPixel pixel);
// Widens each channel back to 8 bits by repeating its top bits, so white stays 0xFFFFFF.
HostPixel X11UnpackPixel(const X11PixelFormat& format, uint32_t value);

// Converts count pixels into a row of the screen's format (2 or 4 bytes a pixel, host order).
void X11PackRow(const X11PixelFormat& format, const HostPixel* from, int count, void* to);
void X11UnpackRow(const X11PixelFormat& format, const void* from, int count, HostPixel* to);
