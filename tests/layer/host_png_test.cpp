// The hosts' PNG reader on pictures that other programs write and ours never does: every
// colour type and depth, a transparent colour, translucency, interlacing; and its one size
// rule on both forms, memory and file. Our own reader of the common kinds reads each row
// filter, odd widths and split data as libpng does, and leaves damaged pictures to it.
#include "win/host/png_image.h"
#include "win/host/png_internal.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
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
    int filters = PNG_ALL_FILTERS;  // the row filters the writer may choose from
    size_t idatSize = 8192;         // the most compressed bytes in one IDAT chunk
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
    png_set_filter(png, 0, raw.filters);
    png_set_compression_buffer_size(png, raw.idatSize);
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

// Pixels that every filter has work on: colours that change along and down, some clear or
// translucent where there is alpha. Few levels make neighbours tie, where Paeth chooses.
Raw Varied(int type, int width, int height, int filters, size_t idatSize = 8192, int levels = 256)
{
    Raw raw{width, height, type, 8, false, {}, {}, {}};
    raw.filters = filters;
    raw.idatSize = idatSize;
    uint32_t seed = 7;
    for (int y = 0; y < height; ++y) {
        raw.rows.emplace_back();
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            uint8_t noise = (uint8_t)((seed >> 24) % levels * (255 / std::max(1, levels - 1)));
            std::vector<uint8_t> rgb = {(uint8_t)(x * 40 + y), (uint8_t)(y * 60 ^ x), noise};
            if (levels < 256) rgb = {noise, (uint8_t)(seed >> 8 & 0x80), (uint8_t)(x % 2 * 0x80)};
            raw.rows.back().insert(raw.rows.back().end(), rgb.begin(), rgb.end());
            if (type == PNG_COLOR_TYPE_RGBA) raw.rows.back().push_back(x % 3 == 0 ? 255 : noise);
        }
    }
    return raw;
}

// The same with every pixel opaque, as most pictures with an alpha channel are.
Raw Opaque(Raw raw)
{
    for (auto& row : raw.rows)
        for (size_t i = 3; i < row.size(); i += 4) row[i] = 255;
    return raw;
}

TEST(HostPng, OurReaderReadsTheCommonKindsAsLibpngDoes)
{
    struct Case {
        const char* what;
        Raw raw;
    } cases[] = {
        {"RGB, no filter", Varied(PNG_COLOR_TYPE_RGB, 5, 4, PNG_FILTER_NONE)},
        {"RGB, sub", Varied(PNG_COLOR_TYPE_RGB, 5, 4, PNG_FILTER_SUB)},
        {"RGB, up", Varied(PNG_COLOR_TYPE_RGB, 5, 4, PNG_FILTER_UP)},
        {"RGB, average", Varied(PNG_COLOR_TYPE_RGB, 5, 4, PNG_FILTER_AVG)},
        {"RGB, Paeth", Varied(PNG_COLOR_TYPE_RGB, 5, 4, PNG_FILTER_PAETH)},
        {"RGBA, no filter", Varied(PNG_COLOR_TYPE_RGBA, 7, 3, PNG_FILTER_NONE)},
        {"RGBA, sub", Varied(PNG_COLOR_TYPE_RGBA, 7, 3, PNG_FILTER_SUB)},
        {"RGBA, up", Varied(PNG_COLOR_TYPE_RGBA, 7, 3, PNG_FILTER_UP)},
        {"RGBA, average", Varied(PNG_COLOR_TYPE_RGBA, 7, 3, PNG_FILTER_AVG)},
        {"RGBA, Paeth", Varied(PNG_COLOR_TYPE_RGBA, 7, 3, PNG_FILTER_PAETH)},
        {"RGBA, opaque, sub", Opaque(Varied(PNG_COLOR_TYPE_RGBA, 33, 5, PNG_FILTER_SUB))},
        {"RGBA, opaque, average", Opaque(Varied(PNG_COLOR_TYPE_RGBA, 33, 5, PNG_FILTER_AVG))},
        {"RGB, Paeth among ties", Varied(PNG_COLOR_TYPE_RGB, 16, 16, PNG_FILTER_PAETH, 8192, 3)},
        {"RGBA, Paeth among ties", Varied(PNG_COLOR_TYPE_RGBA, 16, 16, PNG_FILTER_PAETH, 8192, 3)},
        {"one pixel wide", Varied(PNG_COLOR_TYPE_RGBA, 1, 6, PNG_ALL_FILTERS)},
        {"data in many IDAT chunks", Varied(PNG_COLOR_TYPE_RGB, 300, 40, PNG_ALL_FILTERS, 64)},
    };
    for (const Case& c : cases) {
        PngBytes bytes = Write(c.raw);
        HostImage ours, theirs;
        ASSERT_EQ(DecodeCommonPng(bytes.data(), bytes.size(), 1 << 20, &ours), PngRead::Decoded) << c.what;
        ASSERT_TRUE(DecodePngWithLibpng(bytes.data(), bytes.size(), 1 << 20, &theirs)) << c.what;
        EXPECT_EQ(ours.width, theirs.width) << c.what;
        EXPECT_EQ(ours.height, theirs.height) << c.what;
        EXPECT_EQ(ours.pixels, theirs.pixels) << c.what;
    }
    PngBytes other = Write(Raw{2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {{0, 0x7f}}, {}, {}});
    HostImage image;
    EXPECT_EQ(DecodeCommonPng(other.data(), other.size(), 100, &image), PngRead::NotOurs) << "grey is libpng's";
    PngBytes big = Write(Varied(PNG_COLOR_TYPE_RGB, 20, 10, PNG_ALL_FILTERS));
    EXPECT_EQ(DecodeCommonPng(big.data(), big.size(), 199, &image), PngRead::Refused);
}

// ---- Damaged pictures, made by hand from chunks ----

void AppendChunk(PngBytes* out, const char* type, const std::vector<uint8_t>& data)
{
    uint32_t length = (uint32_t)data.size();
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back((uint8_t)(length >> shift));
    size_t start = out->size();
    out->insert(out->end(), type, type + 4);
    out->insert(out->end(), data.begin(), data.end());
    uint32_t crc = libdeflate_crc32(0, out->data() + start, data.size() + 4);
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back((uint8_t)(crc >> shift));
}

// A 3 × 2 RGB picture whose inflated rows (filter bytes included) are given, compressed in
// one IDAT; before: chunks put ahead of it.
PngBytes HandMade(const std::vector<uint8_t>& rows, const std::vector<std::pair<const char*, std::vector<uint8_t>>>& before = {})
{
    PngBytes out{137, 80, 78, 71, 13, 10, 26, 10};
    AppendChunk(&out, "IHDR", {0, 0, 0, 3, 0, 0, 0, 2, 8, 2, 0, 0, 0});
    for (const auto& [type, data] : before) AppendChunk(&out, type, data);
    libdeflate_compressor* deflater = libdeflate_alloc_compressor(6);
    std::vector<uint8_t> z(libdeflate_zlib_compress_bound(deflater, rows.size()));
    z.resize(libdeflate_zlib_compress(deflater, rows.data(), rows.size(), z.data(), z.size()));
    libdeflate_free_compressor(deflater);
    AppendChunk(&out, "IDAT", z);
    AppendChunk(&out, "IEND", {});
    return out;
}

TEST(HostPng, DamagedPicturesAreLeftToLibpngAndReadAsItReadsThem)
{
    std::vector<uint8_t> good{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<uint8_t> badFilter = good, shortRows(good.begin(), good.end() - 1), longRows = good;
    badFilter[10] = 5;
    longRows.insert(longRows.end(), {1, 2, 3});
    PngBytes badCrc = HandMade(good);
    badCrc[badCrc.size() - 16] ^= 1;  // a byte of the IDAT's checksum
    PngBytes cut = HandMade(good);
    cut.resize(cut.size() - 14);  // into the IDAT
    struct Case {
        const char* what;
        PngBytes bytes;
        bool libpngTakes;
    } cases[] = {
        {"a good picture", HandMade(good), true},
        {"a filter type that PNG lacks", HandMade(badFilter), false},
        {"a row short", HandMade(shortRows), false},
        {"more data than rows", HandMade(longRows), true},
        {"a corrupt IDAT", badCrc, false},
        {"cut short", cut, false},
        {"a suggested palette", HandMade(good, {{"PLTE", {1, 2, 3}}}), true},
        {"a transparent colour", HandMade(good, {{"tRNS", {0, 0, 0, 1, 0, 2}}}), true},
        {"an unknown critical chunk", HandMade(good, {{"ABCD", {1}}}), false},
        {"an unknown ancillary chunk", HandMade(good, {{"abCd", {1}}}), true},
    };
    for (const Case& c : cases) {
        HostImage viaUs{1, 1, {7}}, viaLibpng{1, 1, {7}};
        bool taken = DecodePng(c.bytes.data(), c.bytes.size(), 100, &viaUs);
        EXPECT_EQ(DecodePngWithLibpng(c.bytes.data(), c.bytes.size(), 100, &viaLibpng), c.libpngTakes) << c.what;
        EXPECT_EQ(taken, c.libpngTakes) << c.what;
        EXPECT_EQ(viaUs.pixels, viaLibpng.pixels) << c.what;
    }
    HostImage image;
    PngBytes good1 = HandMade(good);
    ASSERT_TRUE(DecodePng(good1.data(), good1.size(), 100, &image));
    EXPECT_EQ(image.pixels, (std::vector<HostPixel>{0x010203, 0x040506, 0x070809, 0x010203, 0x050709, 0x0c0f12}))
        << "the second row adds each byte to the one on its left";
}

}  // namespace
