// The selection with the clipboard: its cells, the Edit menu items, Copy and Cut onto the
// host's clipboard, and Paste of pictures of the same and of other sizes through the Paste
// Options dialog, answered by keyboard and mouse.
#include "selection_harness.h"

#include "canvas/selection.h"

#include <set>

using namespace selection_test;

namespace {

// ---- The selection's cells and the area a paste covers ------------------------------------

TEST(SelectionCells, EveryDragDirectionGivesTheSameCells)
{
    // Each rect holds the drag's start x, y and end x, y in pixels, and both ends belong to the
    // selection. With 10-pixel cells, x from 30 to 69 gives columns 3 to 6, so the width is 6 - 3
    // + 1 = 4; y from 40 to 99 gives rows 4 to 9, a height of 6.
    struct Case {
        SHORT rect[4];
        int cell;
        SelectionCells expected;
    } cases[] = {
        {{30, 40, 69, 99}, 10, {3, 4, 6, 9, 4, 6}},      // left to right, top to bottom
        {{69, 99, 30, 40}, 10, {3, 4, 6, 9, 4, 6}},      // right to left, bottom to top
        {{69, 40, 30, 99}, 10, {3, 4, 6, 9, 4, 6}},      // right to left, top to bottom
        {{30, 99, 69, 40}, 10, {3, 4, 6, 9, 4, 6}},      // left to right, bottom to top
        {{0, 0, 319, 319}, 10, {0, 0, 31, 31, 32, 32}},  // the whole grid
        {{50, 50, 59, 59}, 10, {5, 5, 5, 5, 1, 1}},      // one cell
        {{-5, 7, 400, 12}, 10, {0, 0, 31, 1, 32, 2}},    // beyond the grid: held at its edges
        {{12, 12, 17, 17}, 6, {2, 2, 2, 2, 1, 1}},
    };
    for (const Case& c : cases) {
        SelectionCells s = CellsOfRect(c.rect, c.cell);
        // Both sides become vectors so that one check compares all six fields and a failure prints
        // them together.
        EXPECT_EQ(std::vector<int>({s.left, s.top, s.right, s.bottom, s.width, s.height}),
            std::vector<int>({c.expected.left, c.expected.top, c.expected.right, c.expected.bottom, c.expected.width,
                c.expected.height}))
            << c.rect[0] << "," << c.rect[1] << "," << c.rect[2] << "," << c.rect[3];
    }
}

TEST(SelectionCells, APasteCoversTheSelectionOrWhatTheClippedBitmapReaches)
{
    // The selection is 4 x 6 cells with its corner at 3,4. Mode 2 stretches, so it covers all of
    // it whatever the bitmap's size. Modes 1 and 0 cover the smaller of bitmap and selection on
    // each axis: 2 x 9 gives 2 x 6, and 9 x 2 gives 4 x 2.
    SelectionCells selection{3, 4, 6, 9, 4, 6};
    struct Case {
        int bw, bh, mode;
        int width, height;
        // clang-format off
    } cases[] = {
        {16, 16, 2, 4, 6}, {1, 1, 2, 4, 6},  {2, 2, 1, 2, 2}, {32, 32, 1, 4, 6},
        {2, 9, 1, 2, 6},   {9, 2, 0, 4, 2},  {4, 6, 1, 4, 6},
    };
    // clang-format on
    for (const Case& c : cases) {
        SelectionCells cover = PasteCover(selection, c.bw, c.bh, c.mode);
        EXPECT_EQ(cover.left, 3);
        EXPECT_EQ(cover.top, 4);
        EXPECT_EQ(cover.width, c.width) << c.bw << "x" << c.bh << " mode " << c.mode;
        EXPECT_EQ(cover.height, c.height) << c.bw << "x" << c.bh << " mode " << c.mode;
        // Right and bottom are the last cells covered, not one past them: a cover 2 wide from
        // column 3 ends at column 4.
        EXPECT_EQ(cover.right, 3 + c.width - 1);
        EXPECT_EQ(cover.bottom, 4 + c.height - 1);
    }
}

TEST(SelectionCells, TheDialogLinesNameBothSizesAndFitTheirBuffers)
{
    char line1[PASTE_LINE_CHARS], line2[PASTE_LINE_CHARS];
    ComposePasteLines(line1, line2, 16, 16, 4, 6);
    EXPECT_STREQ(line1, "The Clipboard bitmap's dimensions (16x16) are");
    EXPECT_STREQ(line2, "not the same as the destination image!! (4x6)");
    // Numbers this long overrun the line, so the text must be cut to leave room for the
    // terminating null. What remains is still the start of the full sentence, cut somewhere after
    // the "-2" of the second number.
    ComposePasteLines(line1, line2, 2000000000, -2000000000, 32, 32);
    EXPECT_EQ(std::string(line1).size(), (size_t)PASTE_LINE_CHARS - 1);
    EXPECT_EQ(std::string(line1).rfind("The Clipboard bitmap's dimensions (2000000000x-2", 0), 0u);
}

// ---- The select drag's end and the menu items ------------------------------------------

struct Selection : SelectionTest {};

TEST_F(Selection, TheEndOfADragSetsCutCopyAndPasteByTheClipboard)
{
    // The order matters: the "empty" case puts nothing on the clipboard itself, and the picture
    // comes last so that the earlier cases don't find it there.
    struct Case {
        const char* clipboard;
        bool paste;
    } cases[] = {{"empty", false}, {"text", false}, {"image", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        if (std::string(c.clipboard) == "image")
            HeadlessOtherProgramCopiesImage({1, 1, {0xFF0000}});
        else if (std::string(c.clipboard) == "text")
            HeadlessOtherProgramCopiesText("words");
        Select(3, 4, 6, 9);
        EXPECT_EQ(EditorState.SelectionShown, 1);
        EXPECT_TRUE(Enabled(IDM_CUT));
        EXPECT_TRUE(Enabled(IDM_COPY));
        // Cut and Copy need just a selection, while Paste also needs a picture: text on the
        // clipboard leaves it gray.
        EXPECT_EQ(Enabled(IDM_PASTE), c.paste);
        ToggleMarquee(EditWindow);  // hidden with the select tool current: all three gray
        EXPECT_TRUE(Grayed(IDM_CUT) && Grayed(IDM_COPY) && Grayed(IDM_PASTE));
    }
}

TEST_F(Selection, AnEmptyRectangleErasesTheMarqueeAndLeavesTheItems)
{
    EditorState.CurrentTool = IDT_SELECT;
    // The first band has no width (x is 30 at both ends), the second no height (y is 40 at both
    // ends); either one alone makes the rectangle empty.
    SHORT band[][4] = {{30, 40, 30, 99}, {30, 40, 69, 40}};
    for (auto& b : band) {
        std::copy(b, b + 4, EditorState.RubberBand);
        // The marquee is put up first, as during a drag, so that FinishSelection has one to erase.
        ToggleMarquee(EditWindow);
        FinishSelection(EditWindow);
        EXPECT_EQ(EditorState.SelectionShown, 0);
        EXPECT_TRUE(Grayed(IDM_CUT) && Grayed(IDM_COPY) && Grayed(IDM_PASTE));
    }
}

// ---- Copy and Cut ----------------------------------------------------------------------

TEST_F(Selection, CopyPutsTheCellsInTheirPaletteColoursOnTheClipboard)
{
    FillPattern();
    EditorState.ScreenColor = 7;
    std::vector<std::string> before = GridOf(WorkImage.bits);
    Select(6, 9, 3, 4);  // dragged from bottom right to top left
    EXPECT_TRUE(AnswerBoxes([] { CopySelection(2); }).empty());
    HostImage image = HostClipboardImage();
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x) {
            // A transparent cell has no colour of its own to hand over, so it is copied in the
            // screen colour, set to 7 above; an opaque cell goes out as the palette colour of its
            // index.
            int index = MaskAt(3 + x, 4 + y) ? 7 : IndexAt(3 + x, 4 + y);
            EXPECT_EQ(image.pixels[(size_t)y * 4 + x], HostColor(ColorTable[index])) << x << "," << y;
        }
    // Copy must leave both the indexes and the masks of the source as they were.
    EXPECT_EQ(GridOf(WorkImage.bits), before);
    EXPECT_TRUE(Enabled(IDM_PASTE));
    EXPECT_EQ(EditorState.SelectionShown, 1);
}

TEST_F(Selection, CutWhitensTheCellsAndKeepsTheirMasks)
{
    FillPattern();
    // This puts a transparent cell inside the selection for certain, so the mask checks below have
    // something to find. It must come before the grid is saved.
    SetPixelAt(4, 5, 3, true);
    std::vector<std::string> before = GridOf(WorkImage.bits);
    Select(3, 4, 6, 9);
    // Clearing the pending update area first means that the update rectangle found after the cut
    // comes from the cut itself.
    ValidateRect(EditWindow, nullptr);
    EXPECT_TRUE(AnswerBoxes([] { CopySelection(1); }).empty());
    EXPECT_EQ(HostClipboardImage().width, 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            bool inside = x >= 3 && x <= 6 && y >= 4 && y <= 9;
            char was = before[y][x];
            char now = GridOf(WorkImage.bits)[y][x];
            // In the grid text '.' is a transparent cell and 'f' an opaque one of index 15. Inside
            // the selection a '.' therefore stays, and everything else turns to 'f'.
            EXPECT_EQ(now, !inside ? was : was == '.' ? '.' : 'f') << x << "," << y;
            if (inside) {
                // The grid text hides the index under a transparent cell, so it is checked
                // separately: the cut sets it to 15 there too.
                EXPECT_EQ(IndexAt(x, y), 15);
            }
        }
    EXPECT_EQ(MaskAt(4, 5), 1);
    RECT r;
    EXPECT_TRUE(GetUpdateRect(EditWindow, &r, FALSE));
    EXPECT_EQ(EditorState.SelectionShown, 1);
}

// ---- Paste -----------------------------------------------------------------------------

// A picture another program offers, each pixel given by a function of its position.
HostImage Picture(int width, int height, const std::function<HostPixel(int, int)>& pixel)
{
    // Pixels are appended row by row from the top, so pixel x, y ends up at y * width + x, the
    // order in which the copied image is read above.
    HostImage image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.pixels.push_back(pixel(x, y));
    return image;
}

// The mask wraps larger numbers round the 16 entries, so callers can pass a running count: 4 * 5 +
// 2 = 22 gives entry 6.
HostPixel Palette(int index) { return HostColor(ColorTable[index & 15]); }

TEST_F(Selection, ASamePictureSizePastesAtOnceAndOnlyIntoTheSelection)
{
    FillPattern();
    SetPixelAt(3, 4, 2, true);  // a transparent destination stays transparent
    std::vector<std::string> before = GridOf(WorkImage.bits);
    Select(3, 4, 6, 9);
    HeadlessOtherProgramCopiesImage(Picture(4, 6, [](int x, int y) {
        return x == 3 && y == 5 ? 0x123456 : Palette(x + 4 * y);  // one colour not in the palette
    }));
    // No steps are queued, so a dialog opened here would have nothing to answer it and would be
    // counted in UnexpectedWaits.
    RunWithSteps([] { PasteClipboard(MainWindow); }, {});
    EXPECT_EQ(UnexpectedWaits, 0) << "no dialog opens for a picture of the selection's size";
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            bool inside = x >= 3 && x <= 6 && y >= 4 && y <= 9;
            if (!inside) {
                EXPECT_EQ(GridOf(WorkImage.bits)[y][x], before[y][x]) << x << "," << y;
                continue;
            }
            int cx = x - 3, cy = y - 4;
            // The one pixel whose colour the palette lacks is expected as entry 15. The others
            // follow the running count: picture pixel 2,4 is 2 + 16 = 18, which wraps to entry 2.
            EXPECT_EQ(IndexAt(x, y), cx == 3 && cy == 5 ? 15 : (cx + 4 * cy) % 16) << x << "," << y;
            EXPECT_EQ(MaskAt(x, y), before[y][x] == '.' ? 1 : 0) << x << "," << y;
        }
    EXPECT_EQ(EditorState.SelectionShown, 1);
}

TEST_F(Selection, APaletteHoldingOneColourTwiceKeepsEveryPixelOutsideThePaste)
{
    ColorTable[12] = ColorTable[4];  // entries 4 and 12 show the same colour
    // The checkerboard mixes the two entries that look alike. A paste that turned the whole image
    // into colours and back could not tell them apart, and would change indexes outside the 2 x 2
    // selection.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) SetPixelAt(x, y, (x + y) % 2 ? 12 : 4);
    Select(0, 0, 1, 1);
    HeadlessOtherProgramCopiesImage(Picture(2, 2, [](int, int) { return Palette(9); }));
    RunWithSteps([] { PasteClipboard(MainWindow); }, {});
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            EXPECT_EQ(IndexAt(x, y), x < 2 && y < 2 ? 9 : (x + y) % 2 ? 12 : 4) << x << "," << y;
}

TEST_F(Selection, CopyThenPasteElsewhereCarriesTheColoursAndKeepsTheDestinationsMasks)
{
    FillPattern();
    SetPixelAt(0, 0, 7, true);    // transparent source: arrives in the screen colour
    SetPixelAt(11, 11, 0, true);  // transparent destination: stays transparent
    EditorState.ScreenColor = 7;
    std::vector<std::string> before = GridOf(WorkImage.bits);
    Select(0, 0, 2, 2);
    CopySelection(2);
    // The first marquee is taken down before the second selection is made, so that the two don't
    // overlap in the toggled state.
    ToggleMarquee(EditWindow);
    Select(10, 10, 12, 12);
    RunWithSteps([] { PasteClipboard(MainWindow); }, {});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // The source can still be read after the paste because cells 0 to 2 and 10 to 12 don't
            // overlap. A cell that was transparent is expected in the screen colour, 7.
            int source = before[y][x] == '.' ? 7 : IndexAt(x, y);
            EXPECT_EQ(IndexAt(10 + x, 10 + y), source) << x << "," << y;
            EXPECT_EQ(MaskAt(10 + x, 10 + y), before[10 + y][10 + x] == '.' ? 1 : 0);
        }
    EXPECT_EQ(MaskAt(11, 11), 1);
}

TEST_F(Selection, NoPictureOnTheClipboardPastesNothing)
{
    FillPattern();
    std::vector<std::string> before = GridOf(WorkImage.bits);
    Select(3, 4, 6, 9);
    for (const char* offer : {"", "text"}) {
        if (*offer) HeadlessOtherProgramCopiesText(offer);
        RunWithSteps([] { PasteClipboard(MainWindow); }, {});
        EXPECT_EQ(UnexpectedWaits, 0);
        EXPECT_EQ(GridOf(WorkImage.bits), before);
        EXPECT_EQ(EditorState.SelectionShown, 1);
    }
}

// ---- The Paste Options dialog ------------------------------------------------------------

struct DialogSeen {
    std::string caption, line1, line2;
    bool stretch = false, clip = false, focusOnOk = false;
};

// Works on the active window, so it must be called from a step while the dialog is open. The one
// text buffer is reused, and each string is copied out before the next read overwrites it.
DialogSeen ReadDialog()
{
    DialogSeen seen;
    HWND dialog = GetActiveWindow();
    char text[128] = "";
    GetWindowText(dialog, text, sizeof text);
    seen.caption = text;
    GetDlgItemText(dialog, 1008, text, sizeof text);
    seen.line1 = text;
    GetDlgItemText(dialog, 1009, text, sizeof text);
    seen.line2 = text;
    seen.stretch = IsDlgButtonChecked(dialog, IDC_STRETCH) == 1;
    seen.clip = IsDlgButtonChecked(dialog, IDC_CLIP) == 1;
    seen.focusOnOk = GetFocus() == GetDlgItem(dialog, IDOK);
    return seen;
}

// Clicks the middle of the control in screen coordinates, so the choice goes through mouse input
// and not through a message sent straight to the control.
void ClickControl(int id)
{
    RECT r;
    GetWindowRect(GetDlgItem(GetActiveWindow(), id), &r);
    HeadlessClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The source picture: each 8 x 8 block of the 32 x 32 picture in one colour, so that any
// rows and columns a stretch drops leave a known picture.
HostPixel Block(int x, int y) { return Palette(1 + x / 8 + 4 * (y / 8)); }

TEST_F(Selection, TheDialogOpensWithStretchCheckedAndTheFocusOnOk)
{
    Select(3, 4, 6, 9);
    HeadlessOtherProgramCopiesImage(Picture(16, 16, [](int, int) { return Palette(2); }));
    DialogSeen seen;
    // The result counts the steps that were never run. Zero proves that the dialog opened and that
    // the values checked below were really read from it.
    size_t unused = RunWithSteps([] { PasteClipboard(MainWindow); }, {[&] {
        seen = ReadDialog();
        EXPECT_EQ(EditorState.PasteMode, 2);
        // The paste call does not return while the dialog is up, so the step has to close it.
        HeadlessPressKey(VK_ESCAPE);
    }});
    EXPECT_EQ(unused, 0u);
    EXPECT_EQ(seen.caption, "Paste Options");
    EXPECT_EQ(seen.line1, "The Clipboard bitmap's dimensions (16x16) are");
    EXPECT_EQ(seen.line2, "not the same as the destination image!! (4x6)");
    EXPECT_TRUE(seen.stretch);
    EXPECT_FALSE(seen.clip);
    EXPECT_TRUE(seen.focusOnOk);
}

struct DialogCase {
    const char* name;
    int width, height;
    std::vector<int> actions;  // control ids clicked, or -VK for a key
    bool pasted;
    // The paste mode expected afterwards, 1 for clip and 2 for stretch. Clicking a box sets it at
    // once, so it stays changed even when the dialog is then cancelled.
    int mode;
};

TEST_F(Selection, TheDialogsChoicesByKeyboardAndMouse)
{
    const DialogCase cases[] = {
        {"Enter takes the stretch", 32, 32, {-VK_RETURN}, true, 2},
        {"OK clicked", 32, 32, {IDOK}, true, 2},
        {"clip clicked, then OK", 32, 32, {IDC_CLIP, IDOK}, true, 1},
        {"clip by Shift+Tab and Space, then Enter", 32, 32, {-(int)VK_SHIFT, -VK_SPACE, -VK_RETURN}, true, 1},
        {"clip, then stretch again", 32, 32, {IDC_CLIP, IDC_STRETCH, IDOK}, true, 2},
        {"the checked box clicked stays checked", 32, 32, {IDC_STRETCH, IDOK}, true, 2},
        {"Escape cancels", 32, 32, {IDC_CLIP, -VK_ESCAPE}, false, 1},
        {"Cancel clicked", 32, 32, {IDCANCEL}, false, 2},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh image; otherwise the cells pasted by the one before could
        // satisfy the checks of the next.
        ResetImage();
        Select(3, 4, 6, 9);
        HeadlessOtherProgramCopiesImage(Picture(c.width, c.height, Block));
        std::vector<std::string> before = GridOf(WorkImage.bits);
        std::deque<std::function<void()>> steps;
        // The steps run later, inside the paste, when this loop is over, so each one captures its
        // action by value.
        for (int action : c.actions)
            steps.push_back([action] {
                // The Shift code stands for Shift+Tab, which moves the focus back from OK to the
                // clip box; the other negative codes press their own key.
                if (action == -(int)VK_SHIFT)
                    HeadlessPressKey(VK_TAB, HostShift);
                else if (action < 0)
                    HeadlessPressKey((unsigned)-action);
                else
                    ClickControl(action);
            });
        std::set<std::pair<bool, bool>> states;
        steps.push_front([&] { states.insert({ReadDialog().stretch, ReadDialog().clip}); });
        EXPECT_EQ(RunWithSteps([] { PasteClipboard(MainWindow); }, steps), 0u);
        EXPECT_EQ(UnexpectedWaits, 0);
        EXPECT_EQ(EditorState.PasteMode, c.mode);
        // The dialog disables its owner while it is open, and both ways of closing it must enable
        // the main window again.
        EXPECT_EQ(IsWindowEnabled(MainWindow), TRUE);
        if (!c.pasted) {
            EXPECT_EQ(GridOf(WorkImage.bits), before);
            continue;
        }
        // Stretch: 32 x 32 into 4 x 6 drops rows and columns, every colour one the picture
        // holds; clip: the top-left 4 x 6 pixels, all of the first block.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 4; ++x) {
                // For a stretch, each of the 4 columns comes from its own block, and row y from
                // picture row y * 32 / 6. Cell 3,4 reads row 21, in block row 2, so its index is 1
                // + 3 + 4 * 2 = 12; cell 3,5 reads row 26 and gives 16, which wraps to 0.
                int index = IndexAt(3 + x, 4 + y);
                if (c.mode == 1)
                    EXPECT_EQ(index, 1) << x << "," << y;
                else
                    EXPECT_EQ(index, (1 + x + 4 * (y * 32 / 6 / 8)) & 15) << x << "," << y;
            }
        // Rows 3 and 10 lie just above and below the selection's rows 4 to 9, where a paste one
        // row off would show.
        EXPECT_EQ(GridOf(WorkImage.bits)[3], before[3]);
        EXPECT_EQ(GridOf(WorkImage.bits)[10], before[10]);
    }
}

TEST_F(Selection, ClipOfASmallPictureChangesOnlyTheCellsItReaches)
{
    FillPattern();
    std::vector<std::string> before = GridOf(WorkImage.bits);
    Select(3, 4, 6, 9);
    HeadlessOtherProgramCopiesImage(Picture(2, 2, [](int, int) { return Palette(10); }));
    RunWithSteps([] { PasteClipboard(MainWindow); }, {[] { ClickControl(IDC_CLIP); }, [] { ClickControl(IDOK); }});
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The 2 x 2 picture reaches columns 3 and 4 and rows 4 and 5. The rest of the
            // selection must keep its old cells just like those outside, not be filled with a
            // background.
            if (x >= 3 && x <= 4 && y >= 4 && y <= 5)
                EXPECT_EQ(IndexAt(x, y), 10) << x << "," << y;
            else
                EXPECT_EQ(GridOf(WorkImage.bits)[y][x], before[y][x]) << x << "," << y;
        }
}

TEST_F(Selection, StretchOfTinyAndHugePicturesFillsTheSelection)
{
    // One pixel enlarged, a large picture reduced, and a single row of odd width. At width 33,
    // columns 0 to 16 have the first colour and 17 to 32 the second, yet the change must still
    // fall between cells 15 and 16.
    struct Case {
        int width, height;
    } cases[] = {{1, 1}, {1024, 768}, {33, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ResetImage();
        Select(0, 0, 31, 31);
        // Left half red, right half blue, whatever the size; a single pixel is red.
        HeadlessOtherProgramCopiesImage(
            Picture(c.width, c.height, [&](int x, int) { return Palette(x * 2 < c.width || c.width == 1 ? 9 : 12); }));
        RunWithSteps([] { PasteClipboard(MainWindow); }, {[] { HeadlessPressKey(VK_RETURN); }});
        // The colour depends on x alone, so every seventh row is enough to show that the stretch
        // filled the full height.
        for (int y = 0; y < 32; y += 7)
            for (int x = 0; x < 32; ++x) EXPECT_EQ(IndexAt(x, y), c.width == 1 || x < 16 ? 9 : 12) << x << "," << y;
    }
}

TEST_F(Selection, TheSelectionAndItsItemsComeBackAfterTheDialog)
{
    for (int key : {VK_RETURN, VK_ESCAPE}) {
        Select(3, 4, 6, 9);
        HeadlessOtherProgramCopiesImage(Picture(8, 8, [](int, int) { return Palette(3); }));
        ASSERT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
        // The picture arrived after the selection was made, so the end of the drag is repeated to
        // bring the Paste item up to date with the clipboard.
        FinishSelection(EditWindow);
        // Neither shown nor hidden: if the step never ran, the check for 0 below would fail.
        int shownDuring = -1;
        RunWithSteps([] { PasteClipboard(MainWindow); }, {[&] {
            shownDuring = EditorState.SelectionShown;
            HeadlessPressKey((unsigned)key);
        }});
        EXPECT_EQ(shownDuring, 0) << "the dialog's deactivation hides the marquee";
        EXPECT_EQ(EditorState.SelectionShown, 1);
        EXPECT_TRUE(Enabled(IDM_CUT) && Enabled(IDM_COPY) && Enabled(IDM_PASTE));
        // Takes the marquee down again so that the next key starts with nothing shown.
        ToggleMarquee(EditWindow);
    }
}

}  // namespace
