// Inside the PNG readers: our own reader of the kinds of picture that clipboards carry, and
// libpng's reader for every other kind. DecodePng tries ours first.
#pragma once

#include "win/host/png_image.h"

enum class PngRead {
    Decoded,  // out holds the picture
    Refused,  // its header breaks the size rule: no reader would take it
    NotOurs,  // another kind, or a fault our reader leaves to libpng to judge
};

// 8-bit RGB and RGBA pictures without interlacing; out is unchanged unless Decoded.
PngRead DecodeCommonPng(const uint8_t* data, size_t size, long long maxPixels, HostImage* out);
bool DecodePngWithLibpng(const uint8_t* data, size_t size, long long maxPixels, HostImage* out);

// A row of B, G, R, A bytes becomes 0x00RRGGBB pixels shown as on a white page.
void ComposeOnWhite(uint8_t* row, uint32_t width);
