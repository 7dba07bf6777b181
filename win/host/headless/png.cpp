// PNG files of host images, for screenshots and for the clipboard's stand-ins.
#include "win/host/headless/headless.h"

#include <png.h>

#include <cstdio>
#include <memory>

bool WritePng(const std::string& path, const HostImage& image)
{
    // An image whose pixels do not fill its size is refused rather than read beyond them.
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() < (size_t)image.width * image.height) return false;
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = image.width;
    out.height = image.height;
    out.format = PNG_FORMAT_BGRA;
    // 0x00RRGGBB in little-endian memory is B, G, R, 0: write it as BGRA with alpha forced.
    std::vector<HostPixel> opaque(image.pixels);
    for (HostPixel& p : opaque) p |= 0xff000000u;
    return png_image_write_to_file(&out, path.c_str(), 0, opaque.data(), 0, nullptr) != 0;
}

bool WritePng(const std::string& path, const HostFramebuffer& framebuffer)
{
    HostImage image{framebuffer.width, framebuffer.height, framebuffer.pixels};
    return WritePng(path, image);
}

bool ReadPng(const std::string& path, HostImage* image)
{
    png_image in{};
    in.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&in, path.c_str())) return false;
    if ((long long)in.width * in.height > kMaxPngPixels) {
        png_image_free(&in);
        return false;
    }
    in.format = PNG_FORMAT_BGRA;
    std::vector<HostPixel> pixels((size_t)in.width * in.height);
    if (!png_image_finish_read(&in, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&in);
        return false;
    }
    for (HostPixel& p : pixels) p &= 0x00ffffffu;
    image->width = in.width;
    image->height = in.height;
    image->pixels = std::move(pixels);
    return true;
}
