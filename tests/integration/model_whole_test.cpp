// The whole-image operations on the program-wide image: the fill from a mouse position in
// the edit grid, the flips and the rotation, and Clear with its palette.
#include "model_harness.h"

#include "palette/palette.h"
#include "records/layout.h"

#include <gtest/gtest.h>

using namespace model_test;

namespace {

// Runs the whole-image operations on a fresh image and reads single pixels and mask bits back. The
// fixture sets 6-pixel cells, giving a grid 192 pixels wide and high, because FloodFill takes
// mouse positions and not cells. The tests also watch the count of live memory blocks, since
// operations may replace the image's block.
struct WholeTest : ::testing::Test {
    void SetUp() override
    {
        StartModel();
        LayoutMetrics.CellSize = 6;
    }
    int At(int x, int y)
    {
        LockedBlock bits(WorkImage.bits);
        return GetColorIndex(x, y, bits.bytes);
    }
    int MaskAt(int x, int y)
    {
        LockedBlock bits(WorkImage.bits);
        return GetMaskBit(x, y, bits.bytes);
    }
};

// 191 / 6 is 31, the last cell, and 192 / 6 is 32, outside. The blank image is one region, so a
// fill from any cell reaches 31,31.
TEST_F(WholeTest, FillFromTheMousePosition)
{
    // clang-format off
    struct { int mouseX, mouseY; bool fills; } cases[] = {
        {0, 0, true}, {191, 191, true}, {100, 5, true}, {192, 0, false}, {0, 192, false},
        {-1, 10, false}, {10, -6, false}, {-32768, -32768, false}, {32767, 0, false},
    };
    // clang-format on
    for (auto& c : cases) {
        StartModel();
        LayoutMetrics.CellSize = 6;
        // The cast turns -1 into 65535. Read back as signed and divided by 6 it would truncate to
        // cell 0, so negatives must be refused before that.
        FloodFill((WORD)c.mouseX, (WORD)c.mouseY, 4);
        EXPECT_EQ(At(31, 31), c.fills ? 4 : 15) << c.mouseX << "," << c.mouseY;
    }
}

TEST_F(WholeTest, FillInScreenModeMakesTheRegionTransparent)
{
    EditorState.ScreenMode = 1;
    FloodFill(10, 10, EditorState.ScreenColor);
    EXPECT_EQ(At(20, 20), 7);
    EXPECT_EQ(MaskAt(20, 20), 1);
    EXPECT_EQ(MaskAt(0, 31), 1);
}

// A cell size of 0 must be caught before the mouse position is divided by it.
TEST_F(WholeTest, FillWithNoGridFillsNothing)
{
    LayoutMetrics.CellSize = 0;
    FloodFill(0, 0, 3);
    EXPECT_EQ(At(0, 0), 15);
}

TEST_F(WholeTest, TransparentPixelStaysTransparentThroughAFlip)
{
    {
        // The braces end this lock object's life before FlipHorizontal replaces the block.
        LockedBlock bits(WorkImage.bits);
        SetColorIndex(0, 0, bits.bytes, 7);
        SetMaskBit(0, 0, bits.bytes, 1);
    }
    HGLOBAL before = WorkImage.bits;
    int live = KernelLiveBlocks();
    FlipHorizontal();
    EXPECT_NE(WorkImage.bits, before);  // a new block replaced the old one
    // An equal count shows that the old block was freed when the new one took its place.
    EXPECT_EQ(KernelLiveBlocks(), live);
    EXPECT_EQ(MaskAt(31, 0), 1);
    EXPECT_EQ(MaskAt(0, 0), 0);
    EXPECT_EQ(At(31, 0), 7);
}

TEST_F(WholeTest, ClearResetsThePaletteAndTheColoursInUse)
{
    std::string path = CorpusDosPath("im-custom-opaque.ico");
    ASSERT_TRUE(AnswerBoxes([&] { ReadIconFile(path.c_str()); }).empty());
    ASSERT_NE(ColorTable[0], DefaultColorTable[0]);
    EXPECT_EQ(EditorState.LeftRGB, ColorTable[0]);
    int live = KernelLiveBlocks();
    // Clear says that the palette changed, and its callers then choose the colours again.
    ASSERT_TRUE(ClearImage());
    ReapplyColors();
    EXPECT_EQ(KernelLiveBlocks(), live);
    EXPECT_EQ(std::memcmp(ColorTable, DefaultColorTable, sizeof ColorTable), 0);
    EXPECT_EQ(EditorState.LeftRGB, DefaultColorTable[EditorState.LeftColor]);
    EXPECT_EQ(EditorState.ScreenRGB, DefaultColorTable[EditorState.ScreenColor]);
    LockedBlock bits(WorkImage.bits);
    EXPECT_TRUE(IsBlankBits(bits.bytes));
    // Clear keeps the current file: Restore brings it back.
    EXPECT_TRUE(SavedImage.flags & SLOT_HAS_BUFFERS);
}

}  // namespace
