// The colour state: choosing the left, right and screen colours by their buttons' IDs, on the
// editor's own frame and indicators as InitInstance makes them.
#include "model_harness.h"

#include "palette/palette.h"
#include "records/ids.h"
#include "tests/support/editor_fixture.h"

#include <gtest/gtest.h>

using namespace model_test;

namespace {

struct ColorsTest : EditorFixture {
    void SetUp() override
    {
        EditorFixture::SetUp();
        Start();
    }
    static bool Invalid(HWND window)
    {
        RECT r{};
        return GetUpdateRect(window, &r, FALSE) != 0;
    }
};

struct Choice {
    const char* name;
    void (*choose)(int);
    SHORT EditorStateRecord::*index;
    COLORREF EditorStateRecord::*rgb;
    HBRUSH EditorStateRecord::*brush;
    HWND* indicator;
};

TEST_F(ColorsTest, ChoosingAColourTakesItsEntryAndANewBrush)
{
    const Choice choices[] = {
        {"left", SetLeftColor, &EditorStateRecord::LeftColor, &EditorStateRecord::LeftRGB,
            &EditorStateRecord::LeftBrush, &LeftIndicator},
        {"right", SetRightColor, &EditorStateRecord::RightColor, &EditorStateRecord::RightRGB,
            &EditorStateRecord::RightBrush, &RightIndicator},
        {"screen", SetScreenColor, &EditorStateRecord::ScreenColor, &EditorStateRecord::ScreenRGB,
            &EditorStateRecord::ScreenBrush, &ScreenIndicator},
    };
    for (const Choice& c : choices)
        for (int index : {9, 9, 0, 15}) {  // the colour in use again still replaces the brush
            for (HWND w : {LeftIndicator, RightIndicator, ScreenIndicator}) ValidateRect(w, nullptr);
            HBRUSH before = EditorState.*c.brush;
            c.choose(IDC_COLOR0 + index);
            EXPECT_EQ(EditorState.*c.index, index) << c.name;
            EXPECT_EQ(EditorState.*c.rgb, ColorTable[index]) << c.name;
            EXPECT_NE(EditorState.*c.brush, nullptr) << c.name;
            EXPECT_NE(EditorState.*c.brush, before) << c.name;
            EXPECT_TRUE(Invalid(*c.indicator)) << c.name << " " << index;
        }
}

TEST_F(ColorsTest, ScreenColourRecoloursEveryTransparentPixel)
{
    {
        LockedBlock bits(WorkImage.bits);
        SetMaskBit(0, 0, bits.bytes, 1);
        SetColorIndex(0, 0, bits.bytes, 7);
        SetMaskBit(31, 31, bits.bytes, 1);
        SetColorIndex(31, 31, bits.bytes, 7);
    }
    SetScreenColor(IDC_COLOR0 + 12);
    LockedBlock bits(WorkImage.bits);
    EXPECT_EQ(GetColorIndex(0, 0, bits.bytes), 12);
    EXPECT_EQ(GetColorIndex(31, 31, bits.bytes), 12);
    EXPECT_EQ(GetColorIndex(1, 0, bits.bytes), 15);
    EXPECT_EQ(EditorState.LeftColor, 0);
    EXPECT_EQ(EditorState.RightColor, 15);
}

TEST_F(ColorsTest, AFilesPaletteReachesTheColoursInUse)
{
    SetLeftColor(IDC_COLOR0 + 4);
    std::string path = CorpusDosPath("im-custom-opaque.ico");
    ASSERT_TRUE(AnswerBoxes([&] { ReadIconFile(path.c_str()); }).empty());
    EXPECT_EQ(EditorState.LeftColor, 4);
    EXPECT_EQ(EditorState.LeftRGB, 0xC86432u);
    EXPECT_EQ(EditorState.RightRGB, 0x030201u);
    EXPECT_EQ(EditorState.ScreenRGB, 0xFA05FAu);
}

}  // namespace
