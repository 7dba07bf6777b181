// PNG pictures through libpng: written with its simplified interface, read with the full one
// so that the rows decode straight into the image's pixels, already as 0x00RRGGBB. Pictures
// in memory go to our own reader first (png_read.cpp), which takes the common kinds faster.
#include "win/host/png_image.h"
#include "win/host/png_internal.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// ---- Writing ----

// The pixels in the order the writer takes them: 0x00RRGGBB in little-endian memory is B,
// G, R and a spare byte, written as BGRA with the alpha forced opaque.
bool OpaqueCopy(const HostImage& image, std::vector<HostPixel>* opaque, png_image* png)
{
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() < (size_t)image.width * image.height) return false;
    opaque->assign(image.pixels.begin(), image.pixels.begin() + (size_t)image.width * image.height);
    for (HostPixel& p : *opaque) p |= 0xff000000u;
    *png = {};
    png->version = PNG_IMAGE_VERSION;
    png->width = image.width;
    png->height = image.height;
    png->format = PNG_FORMAT_BGRA;
    return true;
}

// ---- Reading ----

struct MemorySource {
    const uint8_t* data;
    size_t size, at;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count)
{
    auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (count > source->size - source->at) png_error(png, "the picture ends early");
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

// libpng's messages are not the user's: the caller says that the picture was refused.
[[noreturn]] void Refuse(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Ignore(png_structp, png_const_charp) {}

struct Reading {
    png_structp png = nullptr;
    png_infop info = nullptr;

    Reading()
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Refuse, Ignore);
        if (png) info = png_create_info_struct(png);
        if (!info) return;
        png_set_user_limits(png, kPngMaxSide, kPngMaxSide);
        // Only the pixels matter here: text, colour profiles, gamma and the other ancillary
        // chunks are skipped unread and their checksums unchecked. The compressed stream's
        // own checksum is left out too, since the checksums of the data chunks that carry
        // it are still checked.
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
        png_set_crc_action(png, PNG_CRC_DEFAULT, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    }
    ~Reading() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
};

// libpng reports a corrupt picture by a long jump back to the setjmp of the step that is
// running, so the steps hold nothing that needs destroying.

// Reads the header and asks for rows of B, G, R and a fourth byte: the alpha of a picture
// that has any, else 0, which makes each pixel 0x00RRGGBB as it stands.
bool ReadHeader(
    png_structp png, png_infop info, long long maxPixels, uint32_t* width, uint32_t* height, bool* alpha, int* passes)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    if (!ImageSizeAllowed(*width, *height, maxPixels)) return false;
    int type = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16) png_set_scale_16(png);
    png_set_expand(png);  // palette to RGB, grey to 8 bits, a transparent colour to alpha
    if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    *alpha = (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_bgr(png);
    if (!*alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    *passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == (size_t)*width * 4;
}

// The rows of a picture in one pass are composed as each arrives, while it is in the cache;
// an interlaced one's only when the last pass has filled them.
bool ReadRows(png_structp png, png_bytep* rows, uint32_t width, uint32_t height, int passes, bool alpha)
{
    if (setjmp(png_jmpbuf(png))) return false;
    if (passes > 1) png_read_image(png, rows);
    for (uint32_t y = 0; y < height; ++y) {
        if (passes == 1) png_read_row(png, rows[y], nullptr);
        if (alpha) ComposeOnWhite(rows[y], width);
    }
    return true;
}

bool Read(const Reading& r, long long maxPixels, HostImage* out)
{
    uint32_t width = 0, height = 0;
    bool alpha = false;
    int passes = 1;
    if (!ReadHeader(r.png, r.info, maxPixels, &width, &height, &alpha, &passes)) return false;
    std::vector<HostPixel> pixels((size_t)width * height);
    std::vector<png_bytep> rows(height);
    for (uint32_t y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(&pixels[(size_t)y * width]);
    if (!ReadRows(r.png, rows.data(), width, height, passes, alpha)) return false;
    *out = {(int)width, (int)height, std::move(pixels)};
    return true;
}

struct CloseFile {
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

// Translucent parts show as they would on a white page. Most rows of most pictures with an
// alpha channel are opaque: those only lose their alpha, in loops without a branch.
void ComposeOnWhite(uint8_t* row, uint32_t width)
{
    HostPixel* pixels = reinterpret_cast<HostPixel*>(row);
    HostPixel all = 0xffffffffu;
    for (uint32_t x = 0; x < width; ++x) all &= pixels[x];
    if (all >> 24 == 0xff) {
        for (uint32_t x = 0; x < width; ++x) pixels[x] &= 0x00ffffffu;
        return;
    }
    for (uint32_t x = 0; x < width; ++x) {
        HostPixel p = pixels[x];
        uint32_t a = p >> 24;
        if (a != 255) {
            uint32_t r = (p >> 16 & 0xff) * a / 255 + 255 - a, g = (p >> 8 & 0xff) * a / 255 + 255 - a,
                     b = (p & 0xff) * a / 255 + 255 - a;
            p = r << 16 | g << 8 | b;
        }
        pixels[x] = p & 0x00ffffffu;
    }
}

bool ImageSizeAllowed(uint64_t width, uint64_t height, long long maxPixels)
{
    return width > 0 && height > 0 && width <= kPngMaxSide && height <= kPngMaxSide && maxPixels > 0 &&
           width * height <= (uint64_t)maxPixels;
}

bool EncodePng(const HostImage& image, PngBytes* out)
{
    png_image png;
    std::vector<HostPixel> opaque;
    if (!OpaqueCopy(image, &opaque, &png)) return false;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, opaque.data(), 0, nullptr)) return false;
    PngBytes bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, opaque.data(), 0, nullptr)) return false;
    bytes.resize(size);
    *out = std::move(bytes);
    return true;
}

bool WritePng(const std::string& path, const HostImage& image)
{
    png_image png;
    std::vector<HostPixel> opaque;
    if (!OpaqueCopy(image, &opaque, &png)) return false;
    return png_image_write_to_file(&png, path.c_str(), 0, opaque.data(), 0, nullptr) != 0;
}

bool WritePng(const std::string& path, const HostFramebuffer& framebuffer)
{
    return WritePng(path, HostImage{framebuffer.width, framebuffer.height, framebuffer.pixels});
}

bool DecodePng(const uint8_t* data, size_t size, long long maxPixels, HostImage* out)
{
    PngRead ours = DecodeCommonPng(data, size, maxPixels, out);
    return ours == PngRead::Decoded || (ours == PngRead::NotOurs && DecodePngWithLibpng(data, size, maxPixels, out));
}

bool DecodePngWithLibpng(const uint8_t* data, size_t size, long long maxPixels, HostImage* out)
{
    Reading r;
    if (!r.info || !data) return false;
    MemorySource source{data, size, 0};
    png_set_read_fn(r.png, &source, ReadFromMemory);
    return Read(r, maxPixels, out);
}

bool ReadPng(const std::string& path, HostImage* out, long long maxPixels)
{
    std::unique_ptr<FILE, CloseFile> file(std::fopen(path.c_str(), "rb"));
    if (!file) return false;
    Reading r;
    if (!r.info) return false;
    png_init_io(r.png, file.get());
    return Read(r, maxPixels, out);
}
