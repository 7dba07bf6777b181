// The previews run in process, as the editor starts them: the sample stays on top of the
// screen field whichever of the two paints last, and a paint request while the image has no
// blocks draws nothing and is not asked again.
#include "harness/run_until_idle.h"
#include "palette_harness.h"

using namespace palette_test;

namespace {

HostPixel ScreenPixelOf(HWND window, int x, int y)
{
    POINT p{x, y};
    ClientToScreen(window, &p);
    return HeadlessScreenPixel(p.x, p.y) & 0xFFFFFF;
}

struct Previews : EditorTest {};

TEST_F(Previews, TheSampleStaysOnTopOfTheFieldWhicheverPaintsLast)
{
    Start();
    ASSERT_EQ(ScreenPixelOf(SampleWindow, 0, 0), 0xFFFFFFu);
    ASSERT_EQ(ScreenPixelOf(ScreenWindow, 2, 2), 0x808080u);
    // The field alone repaints, in a new colour, over the whole of its window.
    EditorState.ScreenRGB = RGB(0, 0, 128);
    DeleteObject(EditorState.ScreenBrush);
    EditorState.ScreenBrush = CreateSolidBrush(EditorState.ScreenRGB);
    InvalidateRect(ScreenWindow, nullptr, FALSE);
    ASSERT_TRUE(HeadlessRunUntilIdle());
    EXPECT_EQ(ScreenPixelOf(ScreenWindow, 2, 2), 0x000080u);
    EXPECT_EQ(ScreenPixelOf(ScreenWindow, 65, 65), 0x000080u);
    for (POINT p : {POINT{0, 0}, POINT{31, 0}, POINT{0, 31}, POINT{31, 31}, POINT{16, 16}})
        EXPECT_EQ(ScreenPixelOf(SampleWindow, p.x, p.y), 0xFFFFFFu) << p.x << "," << p.y;
    EXPECT_EQ(ScreenPixelOf(SampleWindow, -1, -1), 0x000000u);  // its border
    // Both repaint, the sample first: the field still leaves it be.
    InvalidateRect(SampleWindow, nullptr, FALSE);
    UpdateWindow(SampleWindow);
    InvalidateRect(ScreenWindow, nullptr, FALSE);
    ASSERT_TRUE(HeadlessRunUntilIdle());
    EXPECT_EQ(ScreenPixelOf(SampleWindow, 16, 16), 0xFFFFFFu);
    EXPECT_EQ(ScreenPixelOf(SampleWindow, -1, 16), 0x000000u);
}

TEST_F(Previews, APaintWithoutImageBlocksDrawsNothingAndIsNotRepeated)
{
    Start();
    EmptyImageSlot(&WorkImage);
    InvalidateRect(SampleWindow, nullptr, FALSE);
    EXPECT_TRUE(HeadlessRunUntilIdle());  // the queue ran dry: the request was answered
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(SampleWindow, &update, FALSE));
    EXPECT_EQ(ScreenPixelOf(SampleWindow, 16, 16), 0xFFFFFFu);
}

}  // namespace
