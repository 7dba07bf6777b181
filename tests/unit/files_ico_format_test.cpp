// The .ico bytes: the file the writer composes and the checks the reader makes.
#include "files/ico_format.h"

#include "files/files.h"
#include "image/pixels.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

TEST(ComposeIconFile, BlankImageIsTheSevenHundredSixtySixBytes)
{
    // clang-format off
    static const BYTE first126[126] = {
        0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x20, 0x20, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE8, 0x02,
        0x00, 0x00, 0x16, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x40, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x80, 0x00,
        0x80, 0x00, 0x00, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x80, 0x00, 0x00, 0x80, 0x80, 0x80, 0x00,
        0xC0, 0xC0, 0xC0, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00,
        0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00,
    };
    // clang-format on
    BYTE header[ICON_HEADER_BYTES], bits[ICON_BITS_BYTES];
    FillIconHeader(header, DefaultColorTable);
    FillBlankBits(bits);
    BYTE file[ICO_FILE_BYTES];
    std::memset(file, 0xAA, sizeof file);
    ComposeIconFile(file, header, bits);
    for (int i = 0; i < ICO_FILE_BYTES; ++i) {
        BYTE want = i < 126 ? first126[i] : i < 638 ? 0xFF : 0x00;
        ASSERT_EQ(file[i], want) << "byte " << i;
    }
    // The image in memory keeps its height of 32.
    EXPECT_EQ(HeaderDword(header, HDR_HEIGHT), 32u);
}

TEST(ComposeIconFile, TransparentPixelsAreWrittenAsColourZero)
{
    BYTE header[ICON_HEADER_BYTES], bits[ICON_BITS_BYTES];
    FillIconHeader(header, DefaultColorTable);
    FillBlankBits(bits);
    SetMaskBit(0, 0, bits, 1);  // holds white under the mask
    SetMaskBit(31, 31, bits, 1);
    SetColorIndex(31, 31, bits, 7);
    BYTE file[ICO_FILE_BYTES];
    ComposeIconFile(file, header, bits);
    const BYTE* planes = file + ICO_IMAGE_OFFSET + ICON_HEADER_BYTES;
    EXPECT_EQ(GetColorIndex(0, 0, planes), 0);
    EXPECT_EQ(GetMaskBit(0, 0, planes), 1);
    EXPECT_EQ(GetColorIndex(31, 31, planes), 0);
    EXPECT_EQ(GetColorIndex(1, 0, planes), 15);
    EXPECT_EQ(GetColorIndex(31, 31, bits), 7);  // memory unchanged
}

TEST(ComposeIconFile, ColourCountAndReservedBytesDescribeTheSixteenEntries)
{
    struct {
        DWORD used, written;
    } cases[] = {{0, 0}, {16, 16}, {2, 0}, {17, 0}, {0xFFFFFFFF, 0}};
    for (auto& c : cases) {
        BYTE header[ICON_HEADER_BYTES], bits[ICON_BITS_BYTES];
        FillIconHeader(header, DefaultColorTable);
        FillBlankBits(bits);
        SetHeaderDword(header, HDR_CLRUSED, c.used);
        for (int i = 0; i < 16; ++i) header[HDR_PALETTE + 4 * i + 3] = 0xFF;
        BYTE file[ICO_FILE_BYTES];
        ComposeIconFile(file, header, bits);
        EXPECT_EQ(HeaderDword(file + 22, HDR_CLRUSED), c.written) << c.used;
        for (int i = 0; i < 16; ++i) EXPECT_EQ(file[22 + HDR_PALETTE + 4 * i + 3], 0) << i;
        EXPECT_EQ(HeaderColor(file + 22, 5), DefaultColorTable[5]);
        EXPECT_EQ(header[HDR_PALETTE + 3], 0xFF) << "memory unchanged";
    }
}

TEST(ComposeIconFile, KeepsTheHeaderFieldsItWasGiven)
{
    BYTE header[ICON_HEADER_BYTES], bits[ICON_BITS_BYTES];
    FillIconHeader(header, DefaultColorTable);
    FillBlankBits(bits);
    SetHeaderDword(header, HDR_SIZEIMAGE, 640);
    SetHeaderDword(header, HDR_CLRUSED, 16);
    SetHeaderDword(header, 36, 5);  // biClrImportant
    BYTE file[ICO_FILE_BYTES];
    ComposeIconFile(file, header, bits);
    EXPECT_EQ(HeaderDword(file + 22, HDR_SIZEIMAGE), 640u);
    EXPECT_EQ(HeaderDword(file + 22, HDR_CLRUSED), 16u);
    EXPECT_EQ(HeaderDword(file + 22, 36), 5u);
    EXPECT_EQ(HeaderDword(file + 22, HDR_HEIGHT), 64u);
}

struct DirCase {
    std::array<BYTE, 6> bytes;
    IcoVerdict verdict;
};

TEST(CheckIconDir, ReservedZeroAndTypeOne)
{
    // clang-format off
    const DirCase cases[] = {
        {{0, 0, 1, 0, 1, 0}, ICO_ACCEPTED}, {{0, 0, 1, 0, 0, 0}, ICO_ACCEPTED},
        {{0, 0, 1, 0, 0xFF, 0xFF}, ICO_ACCEPTED}, {{0, 0, 2, 0, 1, 0}, ICO_NOT_ICON},
        {{0, 0, 0, 0, 1, 0}, ICO_NOT_ICON}, {{1, 0, 1, 0, 1, 0}, ICO_NOT_ICON},
        {{0, 1, 1, 0, 1, 0}, ICO_NOT_ICON}, {{0, 0, 1, 1, 1, 0}, ICO_NOT_ICON},
        {{0x89, 'P', 'N', 'G', 0, 0}, ICO_NOT_ICON},
    };
    // clang-format on
    for (const DirCase& c : cases) EXPECT_EQ(CheckIconDir(c.bytes.data()), c.verdict) << int(c.bytes[2]);
}

TEST(CheckIconEntry, ColourCountComesBeforeTheSize)
{
    // clang-format off
    struct { BYTE width, height, colors; IcoVerdict verdict; } cases[] = {
        {32, 32, 16, ICO_ACCEPTED}, {32, 32, 2, ICO_NOT_16_COLOR}, {32, 32, 0, ICO_NOT_16_COLOR},
        {16, 16, 16, ICO_NOT_32X32}, {16, 16, 2, ICO_NOT_16_COLOR}, {32, 16, 16, ICO_NOT_32X32},
        {48, 48, 16, ICO_NOT_32X32}, {0, 0, 16, ICO_NOT_32X32},
    };
    // clang-format on
    for (auto& c : cases) {
        BYTE entry[ICO_ENTRY_BYTES] = {c.width, c.height, c.colors};
        EXPECT_EQ(CheckIconEntry(entry), c.verdict) << int(c.width) << "x" << int(c.height) << "x" << int(c.colors);
    }
}

TEST(CheckImageHeader, OnlyThePlainSixteenColourKind)
{
    // clang-format off
    struct { int offset, size; DWORD value; IcoVerdict verdict; } cases[] = {
        {HDR_SIZE, 4, 40, ICO_ACCEPTED}, {HDR_SIZE, 4, 12, ICO_NOT_16_COLOR},
        {HDR_SIZE, 4, 108, ICO_NOT_16_COLOR}, {HDR_SIZE, 4, 0, ICO_NOT_16_COLOR},
        {HDR_PLANES, 2, 2, ICO_NOT_16_COLOR}, {HDR_PLANES, 2, 0, ICO_NOT_16_COLOR},
        {HDR_BITCOUNT, 2, 1, ICO_NOT_16_COLOR}, {HDR_BITCOUNT, 2, 8, ICO_NOT_16_COLOR},
        {HDR_BITCOUNT, 2, 0x104, ICO_NOT_16_COLOR}, {HDR_COMPRESSION, 4, 2, ICO_NOT_16_COLOR},
        {HDR_COMPRESSION, 4, 0x100, ICO_NOT_16_COLOR}, {HDR_WIDTH, 4, 16, ICO_ACCEPTED},
        {HDR_HEIGHT, 4, 0xFFFFFFC0, ICO_ACCEPTED}, {HDR_SIZEIMAGE, 4, 640, ICO_ACCEPTED},
        {HDR_CLRUSED, 4, 2, ICO_ACCEPTED},
    };
    // clang-format on
    for (auto& c : cases) {
        BYTE header[ICON_HEADER_BYTES];
        FillIconHeader(header, DefaultColorTable);
        for (int i = 0; i < c.size; ++i) header[c.offset + i] = (BYTE)(c.value >> (8 * i));
        EXPECT_EQ(CheckImageHeader(header), c.verdict) << "offset " << c.offset << " value " << c.value;
    }
}

TEST(SetHeaderSizeFromEntry, ReplacesWidthAndHeight)
{
    BYTE header[ICON_HEADER_BYTES];
    FillIconHeader(header, DefaultColorTable);
    SetHeaderDword(header, HDR_WIDTH, 16);
    SetHeaderDword(header, HDR_HEIGHT, 0xFFFFFFC0);
    BYTE entry[ICO_ENTRY_BYTES] = {32, 32, 16};
    SetHeaderSizeFromEntry(header, entry);
    EXPECT_EQ(HeaderDword(header, HDR_WIDTH), 32u);
    EXPECT_EQ(HeaderDword(header, HDR_HEIGHT), 32u);
}

TEST(SplitPath, DirectoryKeepsItsSeparator)
{
    // clang-format off
    struct { const char* path; const char* dir; const char* name; } cases[] = {
        {"C:\\ICONS\\FACE.ICO", "C:\\ICONS\\", "FACE.ICO"}, {"A:FACE.ICO", "A:", "FACE.ICO"},
        {"FACE.ICO", "", "FACE.ICO"}, {"\\FACE.ICO", "\\", "FACE.ICO"}, {"C:\\", "C:\\", ""},
        {"", "", ""}, {"Z:\\a b\\100%s.ico", "Z:\\a b\\", "100%s.ico"},
        {"C:\\ICONS.OLD\\FACE", "C:\\ICONS.OLD\\", "FACE"}, {"C:", "C:", ""},
    };
    // clang-format on
    for (auto& c : cases) {
        char dir[MAX_PATH_CHARS] = "junk", name[MAX_PATH_CHARS] = "junk";
        SplitPath(dir, name, c.path);
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
    }
}

TEST(SplitPath, LongestPathThatFits)
{
    std::string path = "Z:\\" + std::string(MAX_PATH_CHARS - 10, 'd') + "\\a.ico";
    ASSERT_EQ(path.size(), (size_t)MAX_PATH_CHARS - 1);
    char dir[MAX_PATH_CHARS], name[MAX_PATH_CHARS];
    SplitPath(dir, name, path.c_str());
    EXPECT_EQ(std::string(dir), path.substr(0, path.size() - 5));
    EXPECT_STREQ(name, "a.ico");
}

}  // namespace
