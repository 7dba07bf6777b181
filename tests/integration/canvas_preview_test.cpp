// The rubber band's preview on the edit window: during a drag the grid shows the figure
// inverted over the picture, the rectangle tools' marquee exactly on the snapped cells, and
// after the release nothing of it remains. Also the commit's failure when the coverage
// bitmap cannot be had, and the marquee's Edit menu states.
#include "canvas_harness.h"

#include "records/marquee.h"

#include <set>

using namespace canvas_test;

namespace {

using PointSet = std::set<std::pair<int, int>>;

PointSet Set(const std::vector<POINT>& points)
{
    PointSet s;
    for (POINT p : points) s.insert({p.x, p.y});
    return s;
}

// The outline of the cells x1..x2, y1..y2 in edit-window pixels.
PointSet Outline(int x1, int y1, int x2, int y2, int cell)
{
    PointSet s;
    int l = x1 * cell, t = y1 * cell, r = x2 * cell + cell - 1, b = y2 * cell + cell - 1;
    for (int x = l; x <= r; ++x) {
        s.insert({x, t});
        s.insert({x, b});
    }
    for (int y = t; y <= b; ++y) {
        s.insert({l, y});
        s.insert({r, y});
    }
    return s;
}

struct CanvasPreview : CanvasTest {
    void SetUp() override
    {
        CanvasTest::SetUp();
        Load("twice.ico");  // a picture of many colours, to invert over
        SetColors(0, 15, 7);
    }
};

TEST_F(CanvasPreview, DuringADragTheFigureShowsInvertedAndTheReleaseLeavesNoTrace)
{
    const int kTools[] = {
        IDT_LINE, IDT_SLINE, IDT_SQUARE, IDT_FSQUARE, IDT_RNDSQU, IDT_FRNDSQU, IDT_CIRCLE, IDT_FCIRCLE};
    const Bits original = ImageBits();
    for (int tool : kTools) {
        SetImageBits(original);
        Use(tool);
        bool inverted = false;
        Press(Centre(4), Centre(5));
        MoveTo(Centre(20), Centre(14));  // a first preview, erased by the next move
        MoveTo(Centre(12) + 1, Centre(25));
        std::vector<POINT> shown = Differences(&inverted);
        EXPECT_FALSE(shown.empty()) << tool << ": the preview shows";
        EXPECT_TRUE(inverted) << tool << ": every preview pixel is the inverse of the picture";
        if (tool == IDT_SQUARE || tool == IDT_FSQUARE) {
            EXPECT_TRUE(Set(shown) == Outline(4, 5, 12, 25, kCell)) << tool << ": the marquee on the snapped cells";
            EXPECT_EQ(EditorState.SelectionShown, 1);
        }
        EXPECT_EQ(ImageBits(), original) << tool << ": the drag changes no pixel of the image";
        Release(Centre(12), Centre(25));
        std::vector<POINT> left = Differences(&inverted);
        EXPECT_TRUE(left.empty()) << tool << ": " << left.size() << " pixels of the preview remain";
        EXPECT_EQ(EditorState.SelectionShown, 0) << tool;

        // The first preview was erased exactly: the screen shows what a drag straight to the
        // last point shows.
        SetImageBits(original);
        Press(Centre(4), Centre(5));
        MoveTo(Centre(12) + 1, Centre(25));
        EXPECT_TRUE(Set(Differences(&inverted)) == Set(shown)) << tool << ": the first preview was not erased exactly";
        Release(Centre(12), Centre(25));
    }
}

TEST_F(CanvasPreview, TheRectangleMarqueeMovesCellByCell)
{
    Use(IDT_SQUARE);
    Press(Centre(10), Centre(10));
    bool inverted;
    struct {
        int x, y;                // pointer in pixels
        int cx1, cy1, cx2, cy2;  // marquee cells
    } kSteps[] = {
        {Centre(14), Centre(12), 10, 10, 14, 12},
        {14 * kCell + kCell - 1, 12 * kCell, 10, 10, 14, 12},           // same cell: same marquee
        {Centre(3), Centre(2), 3, 2, 10, 10}, {-50, -9, 0, 0, 10, 10},  // left of and above the grid
        {32 * kCell + 30, 32 * kCell + 1, 10, 10, 31, 31},              // right of and below it
    };
    for (const auto& s : kSteps) {
        MoveTo(s.x, s.y);
        EXPECT_TRUE(Set(Differences(&inverted)) == Outline(s.cx1, s.cy1, s.cx2, s.cy2, kCell)) << s.x << "," << s.y;
    }
    Release(32 * kCell + 30, 32 * kCell + 1);
    Bits bits = ImageBits();
    EXPECT_EQ(GetColorIndex(31, 31, bits.data()), 0) << "the frame ends in cell 31";
    EXPECT_EQ(GetColorIndex(10, 20, bits.data()), 0);
}

TEST_F(CanvasPreview, WithoutTheCoverageBitmapTheColoursComeFromTheSampleAndTheMaskStays)
{
    const Bits original = ImageBits();
    Use(IDT_FSQUARE);
    KernelFailAllocationsOfSize(MONO_BYTES);
    std::vector<std::string> boxes = AnswerBoxes([&] { DragCells(2, 3, 9, 7); });
    KernelResetAllocationFailures();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Unable to allocate memory for temporary bitmap");
    Bits bits = ImageBits();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            int was = GetColorIndex(x, y, original.data()), is = GetColorIndex(x, y, bits.data());
            bool inside = x >= 2 && x <= 9 && y >= 3 && y <= 7;
            // Black is entries 0 and 12: a black pixel keeps its entry, the rest become 0.
            int want = inside && ColorTable[was] != ColorTable[0] ? 0 : was;
            EXPECT_EQ(is, want) << x << "," << y;
            EXPECT_EQ(GetMaskBit(x, y, bits.data()), GetMaskBit(x, y, original.data())) << x << "," << y;
        }
    bool inverted;
    EXPECT_TRUE(Differences(&inverted).empty()) << "the grid is repainted as usual";
    UndoEdit();
    EXPECT_EQ(ImageBits(), original) << "the undo copy of the press restores the image";
}

TEST_F(CanvasPreview, HidingTheSelectionOutsideADragGraysCutCopyAndPaste)
{
    HMENU menu = GetMenu(MainWindow);
    SHORT band[4] = {12, 18, 12 * kCell - 1, 20 * kCell - 1};
    struct {
        int tool, dragButton;
        bool grays;
    } kCases[] = {{IDT_SELECT, 0, true}, {IDT_SELECT, 1, false}, {IDT_SQUARE, 0, false}};
    for (const auto& c : kCases) {
        Use(c.tool);
        std::memcpy(EditorState.RubberBand, band, sizeof band);
        EditorState.SelectionShown = 0;
        ToggleMarquee(EditWindow);
        Run();
        bool inverted;
        EXPECT_FALSE(Differences(&inverted).empty());
        for (int item : {IDM_CUT, IDM_COPY, IDM_PASTE}) EnableMenuItem(menu, item, MF_BYCOMMAND | MF_ENABLED);
        EditorState.DragButton = (SHORT)c.dragButton;
        ToggleMarquee(EditWindow);
        EditorState.DragButton = 0;
        Run();
        EXPECT_EQ(EditorState.SelectionShown, 0);
        EXPECT_TRUE(Differences(&inverted).empty()) << c.tool << ": the second call erases it";
        for (int item : {IDM_CUT, IDM_COPY, IDM_PASTE})
            EXPECT_EQ(Grayed(item), c.grays) << c.tool << " drag " << c.dragButton << " item " << item;
    }
}

}  // namespace
