// The clipboard's image formats, on byte buffers: PNG through libpng and Windows BMP files
// (also a bare DIB, as some programs offer). Decoding reads the size from the header first
// and refuses an image of more than maxPixels before it allocates anything for the pixels.
#pragma once

#include "win/host/host.h"

#include <cstdint>
#include <vector>

using X11Bytes = std::vector<uint8_t>;

bool X11EncodePng(const HostImage& image, X11Bytes* out);
// A BMP file: BITMAPFILEHEADER, BITMAPINFOHEADER, 24-bit bottom-up rows.
bool X11EncodeBmp(const HostImage& image, X11Bytes* out);

// False for a corrupt, truncated, unsupported or too large image; out is then unchanged.
bool X11DecodePng(const uint8_t* data, size_t size, int maxPixels, HostImage* out);
bool X11DecodeBmp(const uint8_t* data, size_t size, int maxPixels, HostImage* out);
