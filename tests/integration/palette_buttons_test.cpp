// The toolbox run in process, as the editor starts it: the face each button shows, the
// pointer the edit grid shows for each tool and line width, the look of a face that could
// not be loaded, and the standard button procedure still answering every button.
#include "palette_harness.h"

#include "harness/run_until_idle.h"
#include "palette/buttons.h"
#include "win/user/window_internal.h"

#include <cstring>

using namespace palette_test;

namespace {

// The face each tool button shows, slot k for tool IDT_LINE + k (the line-width button its
// thin face while the width is thin).
// clang-format off
const char* const kFaces[16] = {
    "line", "sline", "pencil", "hypo", "linesz0", "select", "horz", "vert",
    "rotate", "capture", "square", "fsquare", "rndsqu", "frndsqu", "circle", "fcircle",
};
// clang-format on

// The cursor the program's resource of that name holds, loaded afresh.
const HostCursor* ResourceCursor(const char* name) { return CursorPlanes(LoadCursor(AppInstance, name)); }

bool Opaque(const HostCursor* c, int x, int y) { return c->andMask[(size_t)y * c->width + x] == 0; }

struct Toolbox : EditorTest {
    void PointAtGrid()
    {
        POINT p = ChildCentre(CHILD_EDIT);
        HeadlessMoveMouse(p.x, p.y);
        HeadlessRunUntilIdle();
    }
};

// What a user meets at the start: sixteen buttons of 32 x 32 under their tool IDs, each
// showing its face as the resource holds it, the current tool's (the pencil's) inverted.
TEST_F(Toolbox, EachButtonShowsItsFaceAndThePencilIsCurrent)
{
    Start();
    EXPECT_EQ(EditorState.CurrentTool, IDT_PENCIL);
    EXPECT_EQ(EditorState.SelectedSlot, 2);
    EXPECT_EQ(EditorState.CaptureReturnSlot, 0);
    for (int k = 0; k < 16; ++k) {
        const ToolSlot& slot = ToolTable[k];
        ASSERT_NE(slot.window, nullptr) << k;
        EXPECT_EQ(GetDlgCtrlID(slot.window), IDT_LINE + k) << k;
        RECT client;
        GetClientRect(slot.window, &client);
        EXPECT_EQ(client.right, 32) << k;
        EXPECT_EQ(client.bottom, 32) << k;
        HBITMAP face = LoadBitmap(AppInstance, kFaces[k]);
        ASSERT_NE(face, nullptr) << kFaces[k];
        EXPECT_EQ(FaceDifferences(k, face, k == IDT_PENCIL - IDT_LINE), 0)
            << kFaces[k] << ": pixels that differ from the face";
        DeleteObject(face);
    }
}

// Where each tool acts: the pencil's lead and the paint's end touch their hot spot; the cross
// is open at its hot spot, with arms of equal length round it.
TEST_F(Toolbox, EveryCursorHasItsHotSpotWhereTheToolActs)
{
    Start();
    // clang-format off
    struct { const char* name; int hotX, hotY; bool opaqueHotSpot; } cursors[] = {
        {"pencil", 1, 1, true}, {"mpencil", 1, 1, true}, {"lpencil", 1, 1, true},
        {"cross", 15, 15, false}, {"hypo", 0, 30, true},
    };
    // clang-format on
    for (const auto& c : cursors) {
        const HostCursor* cursor = ResourceCursor(c.name);
        ASSERT_NE(cursor, nullptr) << c.name;
        EXPECT_EQ(cursor->width, 32) << c.name;
        EXPECT_EQ(cursor->height, 32) << c.name;
        EXPECT_EQ(cursor->hotX, c.hotX) << c.name;
        EXPECT_EQ(cursor->hotY, c.hotY) << c.name;
        EXPECT_EQ(Opaque(cursor, c.hotX, c.hotY), c.opaqueHotSpot) << c.name;
    }
    const HostCursor* cross = ResourceCursor("cross");
    for (int d = 4; d <= 12; ++d) {
        EXPECT_TRUE(Opaque(cross, 15 - d, 15) && Opaque(cross, 15 + d, 15)) << d;
        EXPECT_TRUE(Opaque(cross, 15, 15 - d) && Opaque(cross, 15, 15 + d)) << d;
    }
    // The three pencils differ: the width each paints shows.
    EXPECT_FALSE(SameCursor(ResourceCursor("pencil"), ResourceCursor("mpencil")));
    EXPECT_FALSE(SameCursor(ResourceCursor("mpencil"), ResourceCursor("lpencil")));
}

TEST_F(Toolbox, TheGridShowsTheCursorOfTheCurrentToolAndThePencilsWidth)
{
    Start();
    PointAtGrid();
    EXPECT_TRUE(SameCursor(HeadlessCursor(), ResourceCursor("pencil")));
    // clang-format off
    struct { int slot; const char* cursor; } tools[] = {
        {0, "cross"}, {1, "cross"}, {3, "hypo"}, {5, "cross"}, {10, "cross"}, {11, "cross"},
        {12, "cross"}, {13, "cross"}, {14, "cross"}, {15, "cross"}, {2, "pencil"},
    };
    // clang-format on
    for (const auto& t : tools) {
        ClickTool(t.slot);
        EXPECT_EQ(EditorState.CurrentTool, IDT_LINE + t.slot);
        PointAtGrid();
        EXPECT_TRUE(SameCursor(HeadlessCursor(), ResourceCursor(t.cursor))) << t.slot << " " << t.cursor;
    }
    // The line-width button goes round the pencil's three cursors, and a shape tool keeps its
    // one cursor whatever the width.
    for (const char* cursor : {"mpencil", "lpencil", "pencil"}) {
        ClickTool(IDT_LINESZ - IDT_LINE);
        PointAtGrid();
        EXPECT_TRUE(SameCursor(HeadlessCursor(), ResourceCursor(cursor))) << cursor;
    }
    ClickTool(IDT_LINESZ - IDT_LINE);
    ClickTool(IDT_SQUARE - IDT_LINE);
    PointAtGrid();
    EXPECT_EQ(EditorState.LineWidth, 1);
    EXPECT_TRUE(SameCursor(HeadlessCursor(), ResourceCursor("cross")));
}

// A face that could not be loaded leaves the face area in the button colour, dark while the
// tool is current; the tool still works.
TEST_F(Toolbox, AFaceThatDidNotLoadShowsTheButtonColourAndTheToolStillWorks)
{
    Start();
    const int slot = IDT_SELECT - IDT_LINE;
    DeleteObject(ToolTable[slot].face[0]);
    ToolTable[slot].face[0] = nullptr;
    InvalidateRect(ToolTable[slot].window, nullptr, FALSE);
    HeadlessRunUntilIdle();
    HostPixel button = GetSysColor(COLOR_BTNFACE);
    button = (button & 0xFF) << 16 | (button & 0xFF00) | (button >> 16 & 0xFF);
    for (int at : {0, 5, 16, 31}) {
        EXPECT_EQ(FacePixel(slot, at, at), button) << at;
        EXPECT_EQ(FacePixel(slot, 31 - at, at), button) << at;
    }
    ClickTool(slot);
    EXPECT_EQ(EditorState.CurrentTool, IDT_SELECT);
    EXPECT_EQ(FacePixel(slot, 16, 16), ~button & 0xFFFFFF);
    EXPECT_EQ(FacePixel(IDT_PENCIL - IDT_LINE, 3, 3), 0xC0C0C0u);
}

// The program handles the releases only: the standard procedure answers every message of all
// 35 buttons, and after a click it has given the mouse back.
TEST_F(Toolbox, TheStandardButtonProcedureAnswersEveryButton)
{
    Start();
    std::vector<HWND> buttons = {LeftIndicator, RightIndicator, ScreenIndicator};
    for (HWND b : ColorButtons) buttons.push_back(b);
    for (const ToolSlot& slot : ToolTable) buttons.push_back(slot.window);
    ASSERT_EQ(buttons.size(), 35u);
    for (HWND b : buttons) {
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(GetWindowProc(b), ORVBUTTONPROC) << GetDlgCtrlID(b);
        EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), (LRESULT)(DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON))
            << GetDlgCtrlID(b);
    }
    for (int child : {CHILD_TOOL0 + 5, CHILD_TOOL0 + 6, CHILD_COLOR0 + 3, (int)CHILD_SCREEN_INDICATOR}) {
        POINT p = ChildCentre(child);
        HeadlessMoveMouse(p.x, p.y);
        HeadlessPressButton();
        HeadlessRunUntilIdle();
        EXPECT_NE(GetCapture(), nullptr) << child;
        HeadlessReleaseButton();
        HeadlessRunUntilIdle();
        EXPECT_EQ(GetCapture(), nullptr) << child;
    }
}

// Each of the 35 buttons that cannot be made stops start-up with its own message, numbered
// from 1 within its kind; the buttons made before it go with the main window.
TEST_F(Toolbox, EachButtonThatCannotBeMadeStopsStartUpWithItsMessage)
{
    for (int n = 1; n <= 35; ++n) {
        std::string expected = n == 1    ? "Unable to create left color window"
                               : n == 2  ? "Unable to create right color window"
                               : n == 3  ? "Unable to create screen color window"
                               : n <= 19 ? "Unable to create color window " + std::to_string(n - 3)
                                         : "Unable to create tool window " + std::to_string(n - 19);
        KernelFailure failure;
        failure.kind = KernelFailKind::Window;
        failure.name = "button";
        failure.nth = n;
        std::vector<std::string> boxes;
        ASSERT_EQ(KernelPlannedFailures(), 0);
        KernelPlanFailure(failure);
        EXPECT_FALSE(Launch(&boxes)) << n;
        EXPECT_EQ(KernelPlannedFailures(), 0) << n;
        EXPECT_EQ(boxes, std::vector<std::string>{expected}) << n;
        EXPECT_EQ(MainWindow, nullptr) << n;
        KernelResetFailures();
    }
}

// A small window takes the small faces: 16 x 16, the 32 x 32 bitmap shrunk onto each.
TEST_F(Toolbox, ASmallWindowShrinksEveryFaceTo16By16)
{
    Start();
    MoveWindow(MainWindow, 20, 10, 306, 240, TRUE);
    HeadlessRunUntilIdle();
    ASSERT_LE(LayoutMetrics.CellSize, 4);
    ASSERT_EQ(LayoutMetrics.ToolButtonSize, 16);
    for (const ToolSlot& slot : ToolTable) {
        RECT client;
        GetClientRect(slot.window, &client);
        EXPECT_EQ(client.right, 16);
        EXPECT_EQ(client.bottom, 16);
    }
    // The pencil is still the one drawn inverted, the others normal.
    EXPECT_EQ(FacePixel(IDT_PENCIL - IDT_LINE, 2, 2), 0x3F3F3Fu);
    EXPECT_EQ(FacePixel(0, 2, 2), 0xC0C0C0u);
}

}  // namespace
