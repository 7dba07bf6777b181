// The pencil driven by the mouse on the edit window: the square it paints in each width, at
// the grid's edges and corners, in each button's colour and in screen mode, the sample and
// the grid updated at once, and strokes that leave the grid.
#include "canvas_harness.h"

using namespace canvas_test;

namespace {

struct CanvasPencil : CanvasTest {
    void SetUp() override
    {
        CanvasTest::SetUp();
        Use(IDT_PENCIL);
        SetColors(4, 10, 9);
    }
    // The cells whose colour or mask differ from before, as "x,y" texts.
    static std::vector<std::string> Changed(const Bits& before, const Bits& after)
    {
        std::vector<std::string> cells;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (GetColorIndex(x, y, before.data()) != GetColorIndex(x, y, after.data()) ||
                    GetMaskBit(x, y, before.data()) != GetMaskBit(x, y, after.data()))
                    cells.push_back(std::to_string(x) + "," + std::to_string(y));
        return cells;
    }
    static std::vector<std::string> Square(int cx, int cy, int half)
    {
        std::vector<std::string> cells;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x)
                if (x >= 0 && x < 32 && y >= 0 && y < 32) cells.push_back(std::to_string(x) + "," + std::to_string(y));
        return cells;
    }
    static HostPixel Rgb(int index)
    {
        COLORREF c = ColorTable[index];
        return (HostPixel)((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
    }
    static HostPixel SamplePixel(int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(SampleWindow, &p);
        return HeadlessScreenPixel(p.x, p.y) & 0xFFFFFF;
    }
};

struct SquareCase {
    int width, cx, cy;
};

TEST_F(CanvasPencil, PaintsTheSquareOfItsWidthCutToTheGridOnImageSampleAndGrid)
{
    // clang-format off
    const SquareCase kCases[] = {
        {0, 10, 10}, {1, 10, 10}, {2, 10, 10}, {2, 0, 0}, {1, 31, 31}, {2, 31, 0}, {2, 1, 30},
    };
    // clang-format on
    for (const SquareCase& c : kCases) {
        SetImageBits(Bits{});  // all black (index 0) and opaque
        EditorState.LineWidth = (SHORT)c.width;
        Bits before = ImageBits();
        Press(Centre(c.cx), Centre(c.cy));
        // Before the release, straight onto the screen: the sample's pixels and the cells.
        Bits after = ImageBits();
        std::string label =
            "width " + std::to_string(c.width) + " at " + std::to_string(c.cx) + "," + std::to_string(c.cy);
        EXPECT_EQ(Changed(before, after), Square(c.cx, c.cy, c.width)) << label;
        for (const std::string& cell : Square(c.cx, c.cy, c.width)) {
            int x = std::stoi(cell), y = std::stoi(cell.substr(cell.find(',') + 1));
            EXPECT_EQ(GetColorIndex(x, y, after.data()), 4) << label << " cell " << cell;
            EXPECT_EQ(SamplePixel(x, y), Rgb(4)) << label << " sample " << cell;
            EXPECT_EQ(Shown(x * kCell, y * kCell), Rgb(4)) << label << " grid " << cell;
            EXPECT_EQ(Shown(x * kCell + kCell - 1, y * kCell + kCell - 1), Rgb(4)) << label << " grid " << cell;
        }
        // Just outside the square the grid still shows the image.
        int outside = c.cx + c.width + 1;
        if (outside < 32) {
            EXPECT_EQ(Shown(outside * kCell, c.cy * kCell), Rgb(0)) << label;
        }
        Release(Centre(c.cx), Centre(c.cy));
        EXPECT_EQ(ImageBits(), after) << label << ": the release paints nothing";
    }
}

TEST_F(CanvasPencil, ColourFollowsTheKeyStateOfEachMoveAndScreenModeMakesTransparent)
{
    SetImageBits(Bits{});
    // A right-button stroke during which the left button goes down too: from then on the
    // squares are in the left colour, and the left press starts nothing.
    Press(Centre(3), Centre(3), HostRight);
    MoveTo(Centre(4), Centre(3));
    HeadlessPressButton(HostLeft);
    Run();
    MoveTo(Centre(5), Centre(3));
    HeadlessReleaseButton(HostLeft);
    Run();
    MoveTo(Centre(6), Centre(3));
    Release(Centre(6), Centre(3), HostRight);
    Bits bits = ImageBits();
    const int kWant[] = {10, 10, 4, 10};  // cells 3..6 of row 3
    for (int x = 3; x <= 6; ++x) EXPECT_EQ(GetColorIndex(x, 3, bits.data()), kWant[x - 3]) << "cell " << x;
    EXPECT_EQ(EditorState.LeftButtonDown + EditorState.RightButtonDown, 0);

    // Screen mode: the screen colour, transparent, with either button; normal mode again
    // makes the same pixels opaque in the button's colour.
    EditorState.ScreenMode = 1;
    for (int button : {HostLeft, HostRight}) {
        Press(Centre(8 + button), Centre(8), button);
        Release(Centre(8 + button), Centre(8), button);
    }
    bits = ImageBits();
    for (int x : {9, 11}) {
        EXPECT_EQ(GetColorIndex(x, 8, bits.data()), 9) << x;
        EXPECT_EQ(GetMaskBit(x, 8, bits.data()), 1) << x;
        EXPECT_EQ(SamplePixel(x, 8), Rgb(9)) << x;
    }
    EditorState.ScreenMode = 0;
    Press(Centre(9), Centre(8));
    Release(Centre(9), Centre(8));
    bits = ImageBits();
    EXPECT_EQ(GetColorIndex(9, 8, bits.data()), 4);
    EXPECT_EQ(GetMaskBit(9, 8, bits.data()), 0);
}

TEST_F(CanvasPencil, AStrokeThatLeavesTheGridPaintsOnlyWhereItIsInside)
{
    SetImageBits(Bits{});
    int side = 32 * kCell;
    Bits before = ImageBits();
    Press(Centre(30), Centre(5));
    // Out past the right edge, below, left of and above the grid: nothing is painted.
    for (POINT p : {POINT{side + 3, Centre(5)}, POINT{side + 40, side + 9}, POINT{-1, Centre(7)},
             POINT{Centre(2), -kCell * 3}, POINT{-200, -200}})
        MoveTo(p.x, p.y);
    EXPECT_EQ(Changed(before, ImageBits()), Square(30, 5, 0)) << "nothing outside the grid";
    MoveTo(Centre(2), Centre(9));  // back inside: paints there, nothing along the way
    Release(-30, Centre(9));
    EXPECT_EQ(Changed(before, ImageBits()), (std::vector<std::string>{"30,5", "2,9"}));
    EXPECT_EQ(GetCapture(), (HWND)0) << "the release gave the mouse back";
}

TEST_F(CanvasPencil, AMoveWithoutAnAcceptedPressOrWithoutButtonsPaintsNothing)
{
    SetImageBits(Bits{});
    Bits before = ImageBits();
    // The left button goes down over the main window and the pointer moves onto the grid.
    RECT client;
    GetClientRect(MainWindow, &client);
    POINT outside{client.right - 5, client.bottom - 5};  // the main window's own background
    ClientToScreen(MainWindow, &outside);
    HeadlessMoveMouse(outside.x, outside.y);
    HeadlessPressButton(HostLeft);
    Run();
    MoveTo(Centre(4), Centre(4));
    MoveTo(Centre(5), Centre(4));
    HeadlessMoveMouse(outside.x, outside.y);
    HeadlessReleaseButton(HostLeft);
    Run();
    EXPECT_EQ(ImageBits(), before) << "no accepted press";
    // A release that was lost: the flag is still set, the moves show no button.
    EditorState.LeftButtonDown = 1;
    MoveTo(Centre(6), Centre(6));
    EXPECT_EQ(ImageBits(), before) << "a move with neither button held";
    EditorState.LeftButtonDown = 0;
}

}  // namespace
