// PNG pictures of host images, in memory (the X11 clipboard) and in files (the headless
// host's screenshots, the session runner's pictures). Every reader keeps one size rule: a
// picture of no pixels, wider or taller than kPngMaxSide, or of more pixels than the bound
// its caller gives, is refused from its header, before anything is allocated for its pixels.
#pragma once

#include "win/host/host.h"

#include <cstdint>
#include <string>
#include <vector>

using PngBytes = std::vector<uint8_t>;

constexpr uint32_t kPngMaxSide = 32768;
// The bound of the file readers unless told otherwise: far above any screen.
constexpr long long kMaxPngPixels = 8192LL * 8192;

// True when a picture of this size may be read under the bound (BMP readers share it).
bool ImageSizeAllowed(uint64_t width, uint64_t height, long long maxPixels);

// Writers refuse an image whose pixels do not fill its size. The pictures are written
// opaque, whatever the unused top byte of each pixel holds.
bool EncodePng(const HostImage& image, PngBytes* out);
bool WritePng(const std::string& path, const HostImage& image);
bool WritePng(const std::string& path, const HostFramebuffer& framebuffer);

// Readers take any PNG (palette, grey, 16-bit, interlaced); translucent parts show as they
// would on a white page, and the colours are taken as stored (no gamma correction). False
// for a corrupt, truncated or too large picture, and out is then unchanged.
bool DecodePng(const uint8_t* data, size_t size, long long maxPixels, HostImage* out);
bool ReadPng(const std::string& path, HostImage* out, long long maxPixels = kMaxPngPixels);
