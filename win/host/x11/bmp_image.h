// The clipboard's BMP form, on byte buffers: Windows BMP files (also a bare DIB, as some
// programs offer). Decoding reads the size from the header first and refuses an image that
// breaks the PNG readers' size rule (ImageSizeAllowed) before it allocates anything for the
// pixels. The clipboard's PNG form is in win/host/png_image.h.
#pragma once

#include "win/host/host.h"
#include "win/host/png_image.h"

#include <cstdint>
#include <vector>

using X11Bytes = std::vector<uint8_t>;

// A BMP file: BITMAPFILEHEADER, BITMAPINFOHEADER, 24-bit bottom-up rows.
bool X11EncodeBmp(const HostImage& image, X11Bytes* out);

// False for a corrupt, truncated, unsupported or too large image; out is then unchanged.
bool X11DecodeBmp(const uint8_t* data, size_t size, long long maxPixels, HostImage* out);
