// The command dispatcher and the main window's own rows, run in process on a started
// editor: what capture silences, what the buttons' click notifications leave alone, the
// selection rules of Cut, Copy and Paste, the flips hiding a shown selection, the line-width
// items, and the marquee hidden on a size change or when the program is left.
#include "frame_harness.h"

#include "harness/run_until_idle.h"
#include "image/pixels.h"
#include "palette/tools.h"
#include "records/ids.h"
#include "records/layout.h"
#include "records/marquee.h"
#include "tests/support/menu_state.h"

using namespace frame_test;

namespace {

using Commands = FrameFixture;

bool Grayed(UINT item) { return MenuItemGrayed(GetMenu(MainWindow), item); }
bool Checked(UINT item) { return MenuItemChecked(GetMenu(MainWindow), item); }

std::vector<BYTE> ImageBytes()
{
    LockedBlock bits(WorkImage.bits);
    return std::vector<BYTE>(bits.bytes, bits.bytes + ICON_BITS_BYTES);
}

std::string Title()
{
    char text[128] = "";
    GetWindowText(MainWindow, text, sizeof text);
    return text;
}

// One black pixel in the top-left corner: every flip, the rotation and Clear change it.
void PaintCorner()
{
    LockedBlock bits(WorkImage.bits);
    SetColorIndex(0, 0, bits.bytes, 0);
}

// A selection shown with the select tool, as a finished select drag leaves it.
void ShowSelection()
{
    EditorState.CurrentTool = IDT_SELECT;
    EditorState.RubberBand[0] = 0;
    EditorState.RubberBand[1] = 0;
    EditorState.RubberBand[2] = (SHORT)(4 * LayoutMetrics.CellSize);
    EditorState.RubberBand[3] = (SHORT)(4 * LayoutMetrics.CellSize);
    EditorState.SelectionShown = 0;
    ToggleMarquee(EditWindow);
    for (UINT item : {IDM_CUT, IDM_COPY, IDM_PASTE})
        EnableMenuItem(GetMenu(MainWindow), item, MF_BYCOMMAND | MF_ENABLED);
}

TEST_F(Commands, WhileACaptureRunsTheImageCommandsOnlyBeep)
{
    StartShown();
    PaintCorner();
    SaveUndo();
    ASSERT_FALSE(Grayed(IDM_UNDO));
    EditorState.CaptureMode = 1;
    for (int command :
        {IDM_CLEAR, IDM_UNDO, IDM_RESTORE, IDM_NEW, IDM_OPEN, IDM_FLIPHORZ, IDM_FLIPVERT, IDM_ROTATE, IDM_CAPTURE}) {
        unsigned beeps = UserBeepCount();
        std::vector<BYTE> before = ImageBytes();
        std::vector<std::string> boxes = AnswerBoxes([&] { DispatchCommand(MainWindow, command); });
        EXPECT_EQ(UserBeepCount(), beeps + 1) << command;
        EXPECT_TRUE(boxes.empty()) << command;
        EXPECT_EQ(ImageBytes(), before) << command;
        EXPECT_FALSE(Grayed(IDM_UNDO)) << command;
        EXPECT_EQ(Title(), "Morvane") << command;
        EXPECT_EQ(EditorState.CaptureMode, 1) << command;
    }
    // The line width is no image command: it changes while a capture runs, without a beep.
    unsigned beeps = UserBeepCount();
    DispatchCommand(MainWindow, IDM_THICK);
    EXPECT_EQ(UserBeepCount(), beeps);
    EXPECT_EQ(EditorState.LineWidth, 2);
    EditorState.CaptureMode = 0;
    Close();
}

TEST_F(Commands, TheButtonsClickNotificationsDoNothing)
{
    StartShown();
    PaintCorner();
    std::vector<int> ids{IDC_LEFTCOLOR, IDC_RIGHTCOLOR, IDC_SCREENCOLOR, IDC_EDIT, IDC_PREVIEW, 257, 278, 0, 0xFFFF};
    for (int i = 0; i < 16; ++i) {
        ids.push_back(IDC_COLOR0 + i);
        ids.push_back(IDT_LINE + i);
    }
    std::vector<BYTE> before = ImageBytes();
    unsigned beeps = UserBeepCount();
    for (int id : ids) {
        std::vector<std::string> boxes = AnswerBoxes([&] { DispatchCommand(MainWindow, id); });
        EXPECT_TRUE(boxes.empty()) << id;
    }
    EXPECT_EQ(ImageBytes(), before);
    EXPECT_EQ(UserBeepCount(), beeps);
    EXPECT_TRUE(Grayed(IDM_UNDO));
    EXPECT_EQ(EditorState.CheckedLineItem, IDM_THIN);
    EXPECT_EQ(EditorState.CurrentTool, IDT_PENCIL);
    EXPECT_EQ(Title(), "Morvane");
    Close();
}

// Cut and Paste keep an undo copy, and Copy none, only while a selection is shown with the
// select tool.
TEST_F(Commands, CutCopyAndPasteActOnlyOnAShownSelection)
{
    // clang-format off
    const struct { int tool; bool shown; int command; bool undoCopy; } cases[] = {
        {IDT_PENCIL, false, IDM_CUT, false},  {IDT_SELECT, false, IDM_CUT, false},
        {IDT_PENCIL, true, IDM_CUT, false},   {IDT_SELECT, true, IDM_CUT, true},
        {IDT_SELECT, false, IDM_PASTE, false}, {IDT_PENCIL, true, IDM_PASTE, false},
        {IDT_SELECT, true, IDM_PASTE, true},  {IDT_SELECT, true, IDM_COPY, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        StartShown();
        EditorState.CurrentTool = (SHORT)c.tool;
        EditorState.SelectionShown = c.shown;
        AnswerBoxes([&] { DispatchCommand(MainWindow, c.command); });
        EXPECT_EQ(!Grayed(IDM_UNDO), c.undoCopy) << c.command << " tool " << c.tool << " shown " << c.shown;
        EditorState.SelectionShown = 0;
        Close();
    }
}

TEST_F(Commands, AFlipOrRotationHidesAShownSelectionFirst)
{
    for (int command : {IDM_FLIPHORZ, IDM_FLIPVERT, IDM_ROTATE}) {
        StartShown();
        PaintCorner();
        ShowSelection();
        ASSERT_EQ(EditorState.SelectionShown, 1);
        std::vector<BYTE> before = ImageBytes();
        DispatchCommand(MainWindow, command);
        EXPECT_EQ(EditorState.SelectionShown, 0) << command;
        for (UINT item : {IDM_CUT, IDM_COPY, IDM_PASTE}) EXPECT_TRUE(Grayed(item)) << command << " item " << item;
        EXPECT_FALSE(Grayed(IDM_UNDO)) << command;
        EXPECT_NE(ImageBytes(), before) << command;
        Close();
    }
}

TEST_F(Commands, TheLineWidthItemsMoveTheOneCheckMarkAndRedrawTheWidthButton)
{
    StartShown();
    // clang-format off
    const struct { int command; int width; } steps[] = {
        {IDM_MEDIUM, 1}, {IDM_MEDIUM, 1}, {IDM_THICK, 2}, {IDM_THIN, 0}, {IDM_THICK, 2},
    };
    // clang-format on
    HWND button = ToolTable[IDT_LINESZ - IDT_LINE].window;
    ASSERT_NE(button, nullptr);
    for (const auto& s : steps) {
        HeadlessRunUntilIdle();
        DispatchCommand(MainWindow, s.command);
        EXPECT_EQ(EditorState.LineWidth, s.width) << s.command;
        EXPECT_EQ(EditorState.CheckedLineItem, s.command);
        for (int item : {IDM_THICK, IDM_MEDIUM, IDM_THIN})
            EXPECT_EQ(Checked(item), item == s.command) << "after " << s.command << ", item " << item;
        RECT update;
        EXPECT_TRUE(GetUpdateRect(button, &update, FALSE)) << "the width button was not asked to redraw";
    }
    Close();
}

// A size notification hides a shown selection with the select tool, whatever its kind;
// leaving the program hides it whatever the tool; activation leaves it.
TEST_F(Commands, ASizeChangeOrLeavingTheProgramHidesTheMarquee)
{
    // clang-format off
    const struct { UINT message; WPARAM wParam; int tool; bool hidden; } cases[] = {
        {WM_SIZE, SIZE_MINIMIZED, IDT_SELECT, true}, {WM_SIZE, SIZE_MAXIMIZED, IDT_SELECT, true},
        {WM_SIZE, SIZE_RESTORED, IDT_SELECT, true},  {WM_SIZE, SIZE_RESTORED, IDT_PENCIL, false},
        {WM_ACTIVATE, WA_INACTIVE, IDT_SELECT, true}, {WM_ACTIVATE, WA_INACTIVE, IDT_PENCIL, true},
        {WM_ACTIVATE, WA_ACTIVE, IDT_SELECT, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        StartShown();
        ShowSelection();
        EditorState.CurrentTool = (SHORT)c.tool;
        LPARAM size = MAKELPARAM(LayoutMetrics.ClientWidth, LayoutMetrics.ClientHeight);
        SendMessage(MainWindow, c.message, c.wParam, c.message == WM_SIZE ? size : 0);
        EXPECT_EQ(EditorState.SelectionShown == 0, c.hidden) << c.message << " " << c.wParam << " tool " << c.tool;
        EditorState.SelectionShown = 0;
        Close();
    }
}

}  // namespace
