// The hosts' PNG reader on pictures that other programs write and ours never does: every
// colour type and depth, a transparent colour, translucency, interlacing; and its one size
// rule on both forms, memory and file.
#include "win/host/png_image.h"

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

struct Raw {
    int width, height, type, depth;
    bool interlaced;
    std::vector<std::vector<uint8_t>> rows;  // packed as the file holds them
    std::vector<png_color> palette;
    std::vector<uint8_t> alphas;  // tRNS of a palette
    png_color_16 key{};           // tRNS of a grey or RGB picture, when keyed
    bool keyed = false;
};

void Collect(png_structp png, png_bytep data, size_t size)
{
    auto* out = static_cast<PngBytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

void NoFlush(png_structp) {}

// Writes the rows with libpng's full interface; the rows live in the caller, so a long jump
// out of this frame leaves nothing behind.
bool WriteRows(png_structp png, png_infop info, const Raw& raw, png_bytep* rows, PngBytes* out)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, Collect, NoFlush);
    png_set_IHDR(png, info, raw.width, raw.height, raw.depth, raw.type,
        raw.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    if (!raw.palette.empty()) png_set_PLTE(png, info, raw.palette.data(), (int)raw.palette.size());
    if (!raw.alphas.empty()) png_set_tRNS(png, info, raw.alphas.data(), (int)raw.alphas.size(), nullptr);
    if (raw.keyed) png_set_tRNS(png, info, nullptr, 0, &raw.key);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

PngBytes Write(const Raw& raw)
{
    PngBytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    for (const auto& row : raw.rows) rows.push_back(const_cast<png_bytep>(row.data()));
    bool written = WriteRows(png, info, raw, rows.data(), &out);
    png_destroy_write_struct(&png, &info);
    EXPECT_TRUE(written);
    return out;
}

std::vector<uint8_t> Be16(std::initializer_list<unsigned> values)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(values.size() * 2);
    for (unsigned v : values) {
        bytes.push_back((uint8_t)(v >> 8));
        bytes.push_back((uint8_t)v);
    }
    return bytes;
}

TEST(HostPng, EveryKindOfPictureReadsAsOpaquePixels)
{
    // A 9 × 9 RGB picture, interlaced: the seven passes put each pixel back in its place.
    Raw interlaced{9, 9, PNG_COLOR_TYPE_RGB, 8, true, {}, {}, {}};
    std::vector<HostPixel> grid;
    for (int y = 0; y < 9; ++y) {
        interlaced.rows.emplace_back();
        for (int x = 0; x < 9; ++x) {
            uint8_t r = (uint8_t)(x * 28), g = (uint8_t)(y * 28), b = (uint8_t)(x ^ y);
            interlaced.rows.back().insert(interlaced.rows.back().end(), {r, g, b});
            grid.push_back((HostPixel)(r << 16 | g << 8 | b));
        }
    }
    Raw keyedRgb{2, 1, PNG_COLOR_TYPE_RGB, 8, false, {{1, 2, 3, 4, 5, 6}}, {}, {}};
    keyedRgb.key.red = 4, keyedRgb.key.green = 5, keyedRgb.key.blue = 6, keyedRgb.keyed = true;
    struct Case {
        const char* what;
        Raw raw;
        std::vector<HostPixel> want;
    } cases[] = {
        {"grey, 1 bit", {3, 1, PNG_COLOR_TYPE_GRAY, 1, false, {{0xa0}}, {}, {}}, {0xffffff, 0, 0xffffff}},
        {"grey, 8 bits", {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {{0x00, 0x7f}}, {}, {}}, {0, 0x7f7f7f}},
        // Translucent parts show as on a white page: a clear pixel is white whatever its colour.
        {"grey and alpha", {3, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {{0x40, 0, 0, 255, 0, 128}}, {}, {}},
            {0xffffff, 0, 0x7f7f7f}},
        {"palette, 4 bits, a clear entry",
            {3, 1, PNG_COLOR_TYPE_PALETTE, 4, false, {{0x01, 0x20}}, {{255, 0, 0}, {0, 128, 0}, {0, 0, 255}}, {0, 255}},
            {0xffffff, 0x008000, 0x0000ff}},
        {"RGB, 16 bits", {2, 1, PNG_COLOR_TYPE_RGB, 16, false, {Be16({0xffff, 0x8080, 0, 0, 0x0101, 0xffff})}, {}, {}},
            {0xff8000, 0x0001ff}},
        {"RGBA", {2, 1, PNG_COLOR_TYPE_RGBA, 8, false, {{10, 20, 30, 255, 10, 20, 30, 0}}, {}, {}},
            {0x0a141e, 0xffffff}},
        {"RGB, a transparent colour", keyedRgb, {0x010203, 0xffffff}},
        {"RGB, interlaced", interlaced, grid},
    };
    for (const Case& c : cases) {
        PngBytes bytes = Write(c.raw);
        HostImage image;
        ASSERT_TRUE(DecodePng(bytes.data(), bytes.size(), 1000, &image)) << c.what;
        EXPECT_EQ(image.width, c.raw.width) << c.what;
        EXPECT_EQ(image.height, c.raw.height) << c.what;
        EXPECT_EQ(image.pixels, c.want) << c.what;
    }
}

TEST(HostPng, OneSizeRuleInMemoryAndInFiles)
{
    std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / ("host_png_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string path = (folder / "picture.png").string();
    HostImage picture{20, 10, std::vector<HostPixel>(200, 0x123456)};
    ASSERT_TRUE(WritePng(path, picture));
    PngBytes bytes;
    ASSERT_TRUE(EncodePng(picture, &bytes));
    HostImage out{1, 1, {7}};
    EXPECT_FALSE(ReadPng(path, &out, 199)) << "one pixel over the bound";
    EXPECT_FALSE(DecodePng(bytes.data(), bytes.size(), 199, &out));
    EXPECT_EQ(out.pixels, std::vector<HostPixel>{7}) << "a refused picture leaves the image as it was";
    ASSERT_TRUE(ReadPng(path, &out, 200));
    EXPECT_EQ(out.pixels, picture.pixels);
    // Wider than any side allowed, whatever the pixel bound.
    Raw wide{
        (int)kPngMaxSide + 1, 1, PNG_COLOR_TYPE_GRAY, 1, false, {std::vector<uint8_t>(kPngMaxSide / 8 + 1)}, {}, {}};
    PngBytes wideBytes = Write(wide);
    std::ofstream(folder / "wide.png", std::ios::binary)
        .write((const char*)wideBytes.data(), (std::streamsize)wideBytes.size());
    EXPECT_FALSE(DecodePng(wideBytes.data(), wideBytes.size(), 1LL << 40, &out));
    EXPECT_FALSE(ReadPng((folder / "wide.png").string(), &out, 1LL << 40));
    // A file cut short, and one that is no picture at all.
    std::ofstream(folder / "cut.png", std::ios::binary)
        .write((const char*)bytes.data(), (std::streamsize)bytes.size() - 20);
    EXPECT_FALSE(ReadPng((folder / "cut.png").string(), &out));
    EXPECT_FALSE(ReadPng(folder.string(), &out)) << "a folder";
    EXPECT_EQ(out.pixels, picture.pixels);
    std::filesystem::remove_all(folder);
}

}  // namespace
