// Every file of the shared icon corpus gives the outcome of its table row: an accepted file
// reads to its grid, mask and palette; a refused file gives its message with the path in
// it, leaves SavedImage empty and WorkImage as it was.
#include "model_harness.h"

#include <gtest/gtest.h>

using namespace model_test;

namespace {

// A WorkImage that a partial read would visibly disturb.
void PaintWorkImage()
{
    LockedBlock bits(WorkImage.bits);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) SetColorIndex(x, y, bits.bytes, (x * y) & 15);
}

void ExpectAccepted(const CorpusRow& row, const std::vector<std::string>& boxes, const std::string& shown)
{
    EXPECT_TRUE(boxes.empty()) << row.file << ": " << (boxes.empty() ? "" : boxes[0]);
    EXPECT_EQ(GridOf(WorkImage.bits), SplitRows(row.grid)) << row.file;
    EXPECT_EQ(PaletteText(), row.palette) << row.file;
    std::vector<std::string> maskRows;
    {
        LockedBlock bits(WorkImage.bits);
        for (int y = 0; y < 32; ++y) {
            unsigned word = 0;
            for (int x = 0; x < 32; ++x) word |= (unsigned)GetMaskBit(x, y, bits.bytes) << (31 - x);
            char text[9];
            std::snprintf(text, sizeof text, "%08X", word);
            maskRows.push_back(text);
        }
    }
    EXPECT_EQ(maskRows, SplitRows(row.mask)) << row.file;
    ASSERT_TRUE(SavedImage.flags & SLOT_HAS_BUFFERS) << row.file;
    EXPECT_EQ(CompareWithSaved(), 0) << row.file;
    std::string name = shown.substr(shown.rfind('\\') + 1);
    EXPECT_EQ(SavedImage.name, name) << row.file;
    EXPECT_EQ(std::string(SavedImage.dir) + SavedImage.name, shown) << row.file;
    std::vector<BYTE> header = Bytes(WorkImage.header, ICON_HEADER_BYTES);
    EXPECT_EQ(HeaderDword(header.data(), HDR_WIDTH), 32u) << row.file;
    EXPECT_EQ(HeaderDword(header.data(), HDR_HEIGHT), 32u) << row.file;
}

TEST(Corpus, EveryRowGivesItsOutcome)
{
    std::vector<CorpusRow> rows = CorpusRows();
    ASSERT_GT(rows.size(), 90u);
    for (const CorpusRow& row : rows) {
        StartModel();
        PaintWorkImage();
        lstrcpy(FileSpec, "*.bmp");
        std::vector<BYTE> bitsBefore = Bytes(WorkImage.bits, ICON_BITS_BYTES);
        std::vector<BYTE> headerBefore = Bytes(WorkImage.header, ICON_HEADER_BYTES);
        std::string path = CorpusDosPath(row.file);
        std::string shown = path.find('.') == std::string::npos ? path + ".ico" : path;
        int result = 1;
        std::vector<std::string> boxes = AnswerBoxes([&] { result = ReadIconFile(path.c_str()); });
        if (row.outcome == "accepted") {
            EXPECT_EQ(result, 0) << row.file;
            ExpectAccepted(row, boxes, shown);
            EXPECT_STREQ(FileSpec, "*.bmp") << row.file;
            continue;
        }
        EXPECT_EQ(result, -1) << row.file;
        ASSERT_EQ(boxes.size(), 1u) << row.file;
        EXPECT_EQ(boxes[0], Expand(row.message, shown)) << row.file;
        EXPECT_EQ(SavedImage.flags, 0) << row.file;
        EXPECT_EQ(SavedImage.bits, nullptr) << row.file;
        EXPECT_EQ(SavedImage.header, nullptr) << row.file;
        EXPECT_STREQ(SavedImage.name, "") << row.file;
        EXPECT_EQ(Bytes(WorkImage.bits, ICON_BITS_BYTES), bitsBefore) << row.file;
        EXPECT_EQ(Bytes(WorkImage.header, ICON_HEADER_BYTES), headerBefore) << row.file;
        EXPECT_EQ(std::memcmp(ColorTable, DefaultColorTable, sizeof ColorTable), 0) << row.file;
        bool openFailed = row.message == "Unable to open file:  %s";
        EXPECT_STREQ(FileSpec, openFailed ? "*.ico" : "*.bmp") << row.file;
    }
    EXPECT_EQ(KernelOpenFiles(), 0);
}

// The corpus's files as the reader shows them in a message, with a '%' in the path.
TEST(Corpus, PercentInAPathShowsAsItself)
{
    StartModel();
    std::string dir = FreshTestDir() + "/100%s %d";
    std::system(("mkdir -p '" + dir + "'").c_str());
    std::string host = dir + "/cursor%n.ico";
    std::system(("cp '" + CorpusDir() + "/files/cur-b4-32x32.cur' '" + host + "'").c_str());
    std::string path = DosPath(host);
    std::vector<std::string> boxes = AnswerBoxes([&] { ReadIconFile(path.c_str()); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "File  " + path + "  is not an icon file");
}

TEST(Corpus, PathThatDoesNotFitIsRefusedNotCut)
{
    StartModel();
    // clang-format off
    struct { size_t length; bool dot; } cases[] = {
        {MAX_PATH_CHARS - 1, true}, {MAX_PATH_CHARS, true}, {MAX_PATH_CHARS - 4, false},
        {MAX_PATH_CHARS - 5, false},
        {5000, true},
    };
    // clang-format on
    for (auto& c : cases) {
        std::string path = "Z:\\" + std::string(c.length - 3 - (c.dot ? 4 : 0), 'a') + (c.dot ? ".ico" : "");
        ASSERT_EQ(path.size(), c.length);
        std::vector<std::string> boxes = AnswerBoxes([&] { EXPECT_EQ(ReadIconFile(path.c_str()), -1); });
        ASSERT_EQ(boxes.size(), 1u) << c.length;
        std::string shown = path + (c.dot || c.length + 4 >= MAX_PATH_CHARS ? "" : ".ico");
        EXPECT_EQ(boxes[0], "Unable to open file:  " + shown) << c.length;
    }
}

}  // namespace
