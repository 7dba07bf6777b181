// The .ico bytes: the file the writer composes and the checks the reader makes.
#include "files/ico_format.h"

#include "files/files.h"
#include "image/pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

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

TEST(ComposeIconFile, ColourCountDescribesTheSixteenEntriesAndReservedBytesAreKept)
{
    struct {
        DWORD used, written;
    } cases[] = {{0, 0}, {16, 16}, {2, 0}, {8, 0}, {17, 0}, {0xFFFFFFFF, 0}};
    for (auto& c : cases) {
        BYTE header[ICON_HEADER_BYTES], bits[ICON_BITS_BYTES];
        FillIconHeader(header, DefaultColorTable);
        FillBlankBits(bits);
        SetHeaderDword(header, HDR_CLRUSED, c.used);
        for (int i = 0; i < 16; ++i) header[HDR_PALETTE + 4 * i + 3] = (BYTE)(0xF0 + i);
        BYTE file[ICO_FILE_BYTES];
        ComposeIconFile(file, header, bits);
        EXPECT_EQ(HeaderDword(file + 22, HDR_CLRUSED), c.written) << c.used;
        for (int i = 0; i < 16; ++i) EXPECT_EQ(file[22 + HDR_PALETTE + 4 * i + 3], 0xF0 + i) << i;
        EXPECT_EQ(HeaderColor(file + 22, 5), DefaultColorTable[5]);
        EXPECT_EQ(HeaderDword(header, HDR_CLRUSED), c.used) << "memory unchanged";
        // The reader makes the same mend, so that the grid shows what a save writes.
        MendColorsUsed(header);
        EXPECT_EQ(HeaderDword(header, HDR_CLRUSED), c.written) << c.used;
    }
}

// A file of four images as another program lays it out: the 16-colour 32 x 32 first, then
// a 16 x 16, a 48 x 48 and a 256-colour 32 x 32, with their data in another order than the
// directory's and a gap between them.
std::vector<BYTE> FourImageFile()
{
    struct {
        BYTE width, colors;
        WORD planes, bits;
        DWORD size, offset;
    } entries[] = {{32, 16, 1, 4, 744, 2000}, {16, 16, 1, 4, 296, 86}, {48, 16, 1, 4, 1640, 2744}, {32, 0, 1, 8, 2216, 400}};
    std::vector<BYTE> file(2744 + 1640, 0);
    file[2] = 1, file[4] = 4;
    for (int i = 0; i < 4; ++i) {
        BYTE* e = file.data() + 6 + 16 * i;
        e[0] = e[1] = entries[i].width;
        e[2] = entries[i].colors;
        e[3] = (BYTE)i;  // bReserved, kept as it is
        e[4] = (BYTE)entries[i].planes, e[6] = (BYTE)entries[i].bits;
        SetHeaderDword(e, 8, entries[i].size);
        SetHeaderDword(e, 12, entries[i].offset);
        for (DWORD b = 0; b < entries[i].size && i > 0; ++b)
            file[entries[i].offset + b] = (BYTE)(b * 7 + i);
    }
    return file;
}

std::vector<BYTE> ImageOf(const std::vector<BYTE>& file, int index)
{
    const BYTE* e = file.data() + 6 + 16 * index;
    DWORD offset = HeaderDword(e, 12), size = HeaderDword(e, 8);
    if (offset + size > file.size()) return {};
    return std::vector<BYTE>(file.begin() + offset, file.begin() + offset + size);
}

TEST(ComposeIconFileKeeping, TheOtherImagesAreWrittenBackByteForByte)
{
    std::vector<BYTE> kept = FourImageFile();
    BYTE header[ICON_HEADER_BYTES], bits[ICON_BITS_BYTES];
    FillIconHeader(header, DefaultColorTable);
    FillBlankBits(bits);
    SetColorIndex(3, 4, bits, 9);
    std::vector<BYTE> file = ComposeIconFileKeeping(header, bits, kept.data(), (DWORD)kept.size());
    ASSERT_EQ(file.size(), 6u + 4 * 16 + 744 + 296 + 1640 + 2216);
    EXPECT_EQ(HeaderWord(file.data(), 4), 4);
    // The edited image: its entry as the editor writes it, right after the directory.
    BYTE single[ICO_FILE_BYTES];
    ComposeIconFile(single, header, bits);
    EXPECT_EQ(std::vector<BYTE>(file.begin() + 6, file.begin() + 18), std::vector<BYTE>(single + 6, single + 18));
    EXPECT_EQ(HeaderDword(file.data() + 6, 12), 70u);
    EXPECT_EQ(ImageOf(file, 0), std::vector<BYTE>(single + 22, single + ICO_FILE_BYTES));
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(ImageOf(file, i), ImageOf(kept, i)) << "image " << i;
        // Every field of the entry but its offset, as read.
        EXPECT_EQ(std::memcmp(file.data() + 6 + 16 * i, kept.data() + 6 + 16 * i, 12), 0) << "entry " << i;
    }
}

TEST(ComposeIconFileKeeping, AnEntryWhoseBytesAreNotInTheFileIsLeftOut)
{
    struct {
        const char* what;
        void (*damage)(std::vector<BYTE>&);
        int count;
    } cases[] = {
        {"image past the end", [](std::vector<BYTE>& f) { SetHeaderDword(f.data() + 6 + 16 * 2, 12, 4000); }, 3},
        {"size past the end", [](std::vector<BYTE>& f) { SetHeaderDword(f.data() + 6 + 16 * 1, 8, 0xFFFFFFF0); }, 3},
        {"directory cut short", [](std::vector<BYTE>& f) { f.resize(6 + 16 * 2); }, 1},
        {"empty image", [](std::vector<BYTE>& f) { SetHeaderDword(f.data() + 6 + 16 * 3, 8, 0); }, 3},
        {"more entries claimed than written", [](std::vector<BYTE>& f) { f[4] = 0xFF, f[5] = 0xFF; }, 4},
    };
    for (auto& c : cases) {
        std::vector<BYTE> kept = FourImageFile();
        c.damage(kept);
        BYTE header[ICON_HEADER_BYTES], bits[ICON_BITS_BYTES];
        FillIconHeader(header, DefaultColorTable);
        FillBlankBits(bits);
        std::vector<BYTE> file = ComposeIconFileKeeping(header, bits, kept.data(), (DWORD)kept.size());
        EXPECT_EQ(HeaderWord(file.data(), 4), c.count) << c.what;
        DWORD end = 0;
        for (int i = 0; i < c.count; ++i)
            end = std::max<DWORD>(end, HeaderDword(file.data() + 6 + 16 * i, 12) + HeaderDword(file.data() + 6 + 16 * i, 8));
        EXPECT_EQ(end, file.size()) << c.what;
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
