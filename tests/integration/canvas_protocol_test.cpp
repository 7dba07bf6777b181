// The edit window's mouse protocol driven through the host: which button owns an action,
// the undo copy, the action colour, the marquee at a press and a repaint, the cursor of the
// current tool, releases outside the grid, and the Undo of every tool's change.
#include "canvas_harness.h"

#include "records/marquee.h"

using namespace canvas_test;

namespace {

// Helpers for reading the undo copy, counting cells and putting up a marquee without a drag. The
// tests rely on the harness starting the editor afresh with a white image, which several of them
// paint on without loading a picture.
struct CanvasProtocol : CanvasTest {
    // Gives all zeros when there is no undo copy, which looks the same as a black, opaque image. A
    // test that must tell the two apart checks UndoBits itself.
    static Bits UndoCopy()
    {
        Bits b{};
        if (UndoBits) {
            LockedBlock bits(UndoBits);
            std::memcpy(b.data(), bits.bytes, b.size());
        }
        return b;
    }
    static int CountIndex(const Bits& b, int index)
    {
        int n = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) n += GetColorIndex(x, y, b.data()) == index;
        return n;
    }
    // The marquee as the tool draws it: dotted for the select tool, solid for the others.
    static void ShowMarquee(int x1, int y1, int x2, int y2, int tool = IDT_SELECT)
    {
        Use(tool);
        SHORT* band = EditorState.RubberBand;
        // The band holds client pixels with both ends inclusive, so the far edge is the last pixel
        // of its cell: with 6-pixel cells, cells 2..9 give 12..59.
        band[0] = (SHORT)(x1 * kCell);
        band[1] = (SHORT)(y1 * kCell);
        band[2] = (SHORT)(x2 * kCell + kCell - 1);
        band[3] = (SHORT)(y2 * kCell + kCell - 1);
        // ToggleMarquee flips what is shown, so the flag has to be 0 here for the call to draw the
        // marquee rather than erase it.
        EditorState.SelectionShown = 0;
        ToggleMarquee(EditWindow);
        Run();
    }
};

TEST_F(CanvasProtocol, TheOtherButtonIsRefusedDuringAnAction)
{
    SetColors(4, 10, 7);
    Use(IDT_FSQUARE);
    Press(Centre(2), Centre(2));
    MoveTo(Centre(4), Centre(4));
    // Press and Release move the pointer first, so the band is stretched to cells 20 and 21 while
    // the left button still owns the drag. Only the left release in cell 5 settles the figure,
    // hence 4 x 4 = 16 cells below.
    Press(Centre(20), Centre(20), HostRight);
    Release(Centre(21), Centre(21), HostRight);
    EXPECT_EQ(EditorState.DragButton, 1);
    EXPECT_EQ(GetCapture(), EditWindow) << "the right release does not end the action";
    Release(Centre(5), Centre(5));
    Bits bits = ImageBits();
    EXPECT_EQ(CountIndex(bits, 4), 16) << "cells 2..5 on both axes in the left colour";
    EXPECT_EQ(CountIndex(bits, 10), 0);
    EXPECT_EQ(GetColorIndex(5, 5, bits.data()), 4);
    EXPECT_EQ(GetCapture(), (HWND)0);
    EXPECT_EQ(EditorState.LeftButtonDown + EditorState.RightButtonDown + EditorState.DragButton, 0);
}

TEST_F(CanvasProtocol, ScreenModeGivesTheScreenColourAndTransparencyWithEitherButton)
{
    SetColors(4, 10, 9);
    EditorState.ScreenMode = 1;
    Use(IDT_FSQUARE);
    std::vector<Bits> results;
    for (int button : {HostRight, HostLeft}) {
        // Starting from index 0 everywhere, index 9 can only come from the drag: columns 3..6 by
        // rows 3..8, 24 cells. Cell 6,8 is the last one inside and 7,8 the first one outside.
        SetImageBits(Bits{});
        DragCells(3, 3, 6, 8, button);
        results.push_back(ImageBits());
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(CountIndex(results[0], 9), 4 * 6);
    EXPECT_EQ(GetMaskBit(6, 8, results[0].data()), 1);
    EXPECT_EQ(GetMaskBit(7, 8, results[0].data()), 0);
}

TEST_F(CanvasProtocol, EveryPressButTheSelectToolsTakesTheUndoCopy)
{
    SetColors(0, 15, 7);
    Use(IDT_PENCIL);
    Press(Centre(1), Centre(1));
    Release(Centre(1), Centre(1));
    // The copy holds the image from before the press painted its first square, so it differs from
    // the image now.
    Bits blank = UndoCopy(), painted = ImageBits();
    ASSERT_NE(blank, painted);
    EXPECT_FALSE(Grayed(IDM_UNDO));

    Use(IDT_SELECT);
    DragCells(3, 3, 5, 5);
    EXPECT_EQ(UndoCopy(), blank) << "the select tool leaves the undo copy";

    // A fill of a white cell with white changes nothing, and still replaces the undo copy.
    Use(IDT_HYPO);
    Press(Centre(9), Centre(9), HostRight);
    Release(Centre(9), Centre(9), HostRight);
    EXPECT_EQ(ImageBits(), painted);
    EXPECT_EQ(UndoCopy(), painted);
}

TEST_F(CanvasProtocol, AFillReleasedOutsideTheGridFillsNothingAndKeepsTheUndoCopy)
{
    SetColors(4, 10, 7);
    Use(IDT_HYPO);
    Bits before = ImageBits();
    int side = 32 * kCell;
    // The grid covers pixels 0..191, so side (192) is the first pixel below it and -1 the last one
    // to its left.
    for (POINT p :
        {POINT{side + 5, Centre(3)}, POINT{Centre(3), side}, POINT{-1, Centre(3)}, POINT{Centre(3), -kCell}}) {
        // With the old copy gone, the one found after the release must come from this press.
        DiscardUndo();
        Press(Centre(3), Centre(3));
        Release(p.x, p.y);
        EXPECT_EQ(ImageBits(), before) << p.x << "," << p.y;
        ASSERT_NE(UndoBits, (HGLOBAL)0) << p.x << "," << p.y;
        EXPECT_EQ(UndoCopy(), before);
        EXPECT_FALSE(Grayed(IDM_UNDO));
    }
    Press(Centre(3), Centre(3));
    Release(Centre(30), Centre(30));
    EXPECT_EQ(CountIndex(ImageBits(), 4), 1024) << "the fill takes the release point, inside the grid";
}

TEST_F(CanvasProtocol, APressHidesAShownMarqueeFirstWithTheSelectToolToo)
{
    for (int tool : {IDT_PENCIL, IDT_SELECT, IDT_CIRCLE}) {
        ShowMarquee(2, 2, 9, 6, tool);
        ASSERT_EQ(EditorState.SelectionShown, 1);
        bool inverted;
        ASSERT_FALSE(Differences(&inverted).empty()) << "the marquee shows";
        // Cut is enabled beforehand so that a gray item afterwards is the work of this press.
        // Hiding the selection grays it only while DragButton is 0, so the press has to hide the
        // marquee before it records its button.
        EnableMenuItem(GetMenu(MainWindow), IDM_CUT, MF_BYCOMMAND | MF_ENABLED);
        SetColors(15, 15, 7);  // white on the white image: the press changes no pixel
        Press(Centre(20), Centre(20));
        EXPECT_EQ(EditorState.SelectionShown, 0) << tool;
        // What differs from a repaint now can only be the new tool's own preview, in the
        // pressed cell.
        int stray = 0;
        for (POINT p : Differences(&inverted)) stray += p.x / kCell != 20 || p.y / kCell != 20;
        EXPECT_EQ(stray, 0) << tool << ": pixels of the marquee remain";
        if (tool == IDT_SELECT) {
            EXPECT_TRUE(Grayed(IDM_CUT)) << "hiding the selection grays Cut";
        }
        Release(Centre(20), Centre(20));
    }
}

TEST_F(CanvasProtocol, ARepaintKeepsTheMarqueeAndTheEditMenu)
{
    ShowMarquee(3, 4, 12, 9);
    EnableMenuItem(GetMenu(MainWindow), IDM_CUT, MF_BYCOMMAND | MF_ENABLED);
    bool inverted;
    std::vector<POINT> before = Differences(&inverted);
    InvalidateRect(EditWindow, nullptr, FALSE);
    Run();
    EXPECT_EQ(EditorState.SelectionShown, 1);
    EXPECT_FALSE(Grayed(IDM_CUT));
    std::vector<POINT> after = Differences(&inverted);
    // The marquee is an inversion: a repaint that puts the picture over it must invert it once
    // more, while a second inversion would cancel it. Equal counts show that neither went wrong.
    EXPECT_EQ(after.size(), before.size());
    EXPECT_FALSE(after.empty());
}

TEST_F(CanvasProtocol, TheCursorIsTheCurrentToolsAndFollowsTheLineWidth)
{
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW), cross = LoadCursor(nullptr, IDC_CROSS),
            beam = LoadCursor(nullptr, IDC_IBEAM);
    // Slots are numbered from IDT_LINE, as in Use: 2 is the pencil and 10 the rectangle. Three
    // distinct system cursors make it visible which entry was chosen; the pencil takes the entry
    // of its line width, the rectangle entry 0 whatever the width.
    ToolTable[2].cursor[0] = arrow;
    ToolTable[2].cursor[1] = cross;
    ToolTable[2].cursor[2] = beam;
    ToolTable[10].cursor[0] = cross;
    ToolTable[10].cursor[1] = beam;  // not a width cursor: never shown
    struct {
        int tool, width;
        HCURSOR want;
    } kCases[] = {
        {IDT_PENCIL, 2, beam},
        {IDT_PENCIL, 0, arrow},
        {IDT_PENCIL, 1, cross},
        {IDT_SQUARE, 1, cross},
    };
    int x = 40;
    for (const auto& c : kCases) {
        Use(c.tool);
        EditorState.LineWidth = (SHORT)c.width;
        // Each case goes to a new pixel, so the cursor is chosen again on a real mouse move.
        MoveTo(++x, 40);
        EXPECT_EQ(GetCursor(), c.want) << c.tool << " width " << c.width;
    }
    // Over the border too.
    Use(IDT_PENCIL);
    EditorState.LineWidth = 2;
    MoveTo(-1, 50);
    EXPECT_EQ(GetCursor(), beam) << "on the edit window's border";
    // The capture tool has no cursor: none is shown over the window.
    Use(IDT_CAPTURE);
    MoveTo(60, 60);
    EXPECT_EQ(GetCursor(), (HCURSOR)0);
    EXPECT_EQ(HeadlessCursor(), nullptr);
}

TEST_F(CanvasProtocol, UndoAfterEveryToolGivesBackTheImageBeforeThePress)
{
    Load("twice.ico");
    SetColors(3, 14, 7);
    const Bits original = ImageBits();
    for (int tool : {IDT_PENCIL, IDT_HYPO, IDT_LINE, IDT_SLINE, IDT_SQUARE, IDT_FSQUARE, IDT_RNDSQU, IDT_FRNDSQU,
             IDT_CIRCLE, IDT_FCIRCLE}) {
        SetImageBits(original);
        Use(tool);
        DragCells(2, 3, 14, 20);
        // Without a change here, the comparison after the undo would prove nothing.
        EXPECT_NE(ImageBits(), original) << tool << " changed the image";
        UndoEdit();
        Run();
        EXPECT_EQ(ImageBits(), original) << tool;
        // The undo uses up its copy, so there is no second step back until another press takes
        // one.
        EXPECT_TRUE(Grayed(IDM_UNDO));
    }
}

TEST_F(CanvasProtocol, APaintWithoutAnImageDrawsNothingAndIsNotRepeated)
{
    HGLOBAL bits = WorkImage.bits;
    WorkImage.bits = 0;
    InvalidateRect(EditWindow, nullptr, FALSE);
    Run();
    RECT update{};
    // Windows keeps sending WM_PAINT while an update region remains, so even a paint with nothing
    // to draw must validate the window.
    EXPECT_FALSE(GetUpdateRect(EditWindow, &update, FALSE)) << "the paint was completed";
    // The handle goes back because ImageBits and other helpers lock it. The check above is an
    // EXPECT, which lets the test reach this line even when it fails.
    WorkImage.bits = bits;
}

}  // namespace
