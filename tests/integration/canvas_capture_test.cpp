// Screen capture on the headless host's desktop picture: the start of the mode, samples at
// positions inside, across and beyond the screen's edges, the arrow keys, its end by either
// button and by Enter, the return of the tool, and undo after it.
#include "harness/run_until_idle.h"
#include "selection_harness.h"

using namespace selection_test;

namespace {

COLORREF AsColorRef(HostPixel p) { return (COLORREF)((p & 0xFF) << 16 | (p & 0xFF00) | ((p >> 16) & 0xFF)); }

// The icon a sample at screen position (px, py) must give: the palette index of every screen
// pixel around it, white beyond the screen's edges.
std::vector<std::string> ExpectedAt(int px, int py)
{
    const HeadlessOptions& o = HeadlessCurrentOptions();
    std::vector<std::string> rows;
    for (int r = 0; r < 32; ++r) {
        std::string row;
        for (int c = 0; c < 32; ++c) {
            int x = px - 16 + c, y = py - 16 + r;
            bool on = x >= 0 && y >= 0 && x < o.screenWidth && y < o.screenHeight;
            row += "0123456789abcdef"[on ? ColorIndexOf(AsColorRef(HeadlessScreenPixel(x, y))) : 15];
        }
        rows.push_back(row);
    }
    return rows;
}

struct Capture : SelectionTest {
    // The main window moved, as a user moves it, off the desktop's squares that the samples
    // take, so that no sample reads the edit window it draws into.
    void SetUp() override
    {
        SelectionTest::SetUp();
        RECT r;
        GetWindowRect(MainWindow, &r);
        MoveWindow(MainWindow, 400, 300, r.right - r.left, r.bottom - r.top, TRUE);
        Run();
    }
    static void MovePointer(int x, int y)
    {
        HeadlessMoveMouse(x, y);
        HeadlessRunUntilIdle();
    }
    // The edit window's cell (x, y) as the screen shows it.
    static HostPixel CellOnScreen(int x, int y)
    {
        POINT p = Screen(Centre(x), Centre(y));
        return HeadlessScreenPixel(p.x, p.y);
    }
    // The tool of a slot as a user meets it current, once the screen is painted: its button
    // alone shows its face inverted, and the grid shows its cursor.
    static void ExpectCurrentTool(int slot)
    {
        Run();
        EXPECT_EQ(EditorState.CurrentTool, IDT_LINE + slot);
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(FaceDifferences(k, ToolTable[k].face[0], k == slot), 0) << "the face of slot " << k;
        POINT grid = ChildCentre(CHILD_EDIT);
        MovePointer(grid.x, grid.y);
        EXPECT_TRUE(SameCursor(HeadlessCursor(), CursorPlanes(ToolTable[slot].cursor[0]))) << slot;
    }
};

TEST_F(Capture, TheStartHoldsTheMouseWithTheBoxAndMakesEveryPixelOpaque)
{
    FillPattern();
    int before[32][32];
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) before[y][x] = IndexAt(x, y);
    BeginCapture();
    HeadlessRunUntilIdle();
    EXPECT_EQ(EditorState.CaptureMode, 1);
    EXPECT_EQ(GetCapture(), MainWindow);
    EXPECT_NE(HeadlessGrab(), 0u);
    EXPECT_EQ(GetFocus(), MainWindow);
    const HostCursor* box = HeadlessCursor();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->hotX, 16);
    EXPECT_EQ(box->hotY, 16);
    // The outline inverts the screen on the square's edge and keeps it inside.
    for (int i : {0, 31}) {
        for (int k = 0; k < 32; k += 5) {
            for (size_t at : {(size_t)i * 32 + k, (size_t)k * 32 + i}) {
                EXPECT_EQ(box->andMask[at], 1);
                EXPECT_EQ(box->xorMask[at], 1);
            }
        }
    }
    EXPECT_EQ(box->andMask[16 * 32 + 16], 1);
    EXPECT_EQ(box->xorMask[16 * 32 + 16], 0);
    EXPECT_FALSE(Grayed(IDM_UNDO));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            EXPECT_EQ(MaskAt(x, y), 0);
            EXPECT_EQ(IndexAt(x, y), before[y][x]) << "no colour changes before the first move";
        }
    // A second start while the mode runs takes nothing more: one end releases everything.
    BeginCapture();
    EndCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(HeadlessGrab(), 0u);
    EXPECT_EQ(EditorState.CaptureMode, 0);
    ExpectCurrentTool(EditorState.CaptureReturnSlot);
}

TEST_F(Capture, EachMoveTakesTheAreaAroundThePointerExactly)
{
    struct Case {
        const char* name;
        int x, y;
    } cases[] = {
        {"the middle of the black square", 16, 16},
        {"where four squares meet", 64, 64},
        {"across the squares and the patterned desktop", 120, 100},
        {"the top-left corner: rows and columns 0..15 off the screen", 0, 0},
        {"the bottom-right corner", 1023, 767},
        {"the top edge", 500, 3},
    };
    BeginCapture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovePointer(c.x, c.y);
        EXPECT_EQ(GridOf(WorkImage.bits), ExpectedAt(c.x, c.y));
    }
    // The edit window shows the last sample magnified, in the palette's colours.
    for (int cell : {0, 15, 16, 31})
        EXPECT_EQ(CellOnScreen(cell, cell), HostColor(ColorTable[IndexAt(cell, cell)])) << cell;
    MovePointer(16, 16);
    EXPECT_EQ(GridOf(WorkImage.bits), std::vector<std::string>(32, std::string(32, '0')));
    EXPECT_EQ(CellOnScreen(5, 5), 0x000000u);
}

TEST_F(Capture, ArrowKeysMoveThePointerOnePixelAndEachGivesASample)
{
    BeginCapture();
    MovePointer(29, 40);  // the boundary between the black and the dark red square runs through it
    struct Step {
        unsigned key;
        int x, y;
    } steps[] = {{VK_RIGHT, 30, 40}, {VK_RIGHT, 31, 40}, {VK_RIGHT, 32, 40}, {VK_DOWN, 32, 41}, {VK_LEFT, 31, 41},
        {VK_UP, 31, 40}, {'A', 31, 40}};
    for (const Step& s : steps) {
        HeadlessPressKey(s.key);
        HeadlessRunUntilIdle();
        POINT p;
        GetCursorPos(&p);
        EXPECT_EQ(p.x, s.x);
        EXPECT_EQ(p.y, s.y);
        EXPECT_EQ(GridOf(WorkImage.bits), ExpectedAt(s.x, s.y)) << "after key " << s.key;
    }
    EXPECT_EQ(EditorState.CaptureMode, 1);
}

TEST_F(Capture, ItEndsByEitherButtonsReleaseOrEnterAndTheToolComesBack)
{
    struct Case {
        const char* name;
        int returnSlot;
        std::function<void()> end;
    } cases[] = {
        {"left release", 0, [] { HeadlessReleaseButton(HostLeft); }},
        {"right release", 10, [] { HeadlessReleaseButton(HostRight); }},
        {"Enter", 5, [] { HeadlessPressKey(VK_RETURN); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorState.CaptureReturnSlot = (SHORT)c.returnSlot;
        BeginCapture();
        MovePointer(48, 80);
        std::vector<std::string> taken = GridOf(WorkImage.bits);
        // A press does nothing in the mode; only the release counts.
        HeadlessPressButton(c.name[0] == 'r' ? HostRight : HostLeft);
        HeadlessRunUntilIdle();
        EXPECT_EQ(EditorState.CaptureMode, 1);
        c.end();
        HeadlessRunUntilIdle();
        EXPECT_EQ(EditorState.CaptureMode, 0);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(HeadlessGrab(), 0u);
        ASSERT_TRUE(HeadlessCursor());
        EXPECT_NE(HeadlessCursor()->hotX, 16);
        EXPECT_EQ(GridOf(WorkImage.bits), taken);
        // Moves after the end take nothing.
        MovePointer(16, 16);
        EXPECT_EQ(GridOf(WorkImage.bits), taken);
        HeadlessReleaseButton(HostLeft);
        HeadlessReleaseButton(HostRight);
        HeadlessRunUntilIdle();
        ExpectCurrentTool(c.returnSlot);
    }
}

TEST_F(Capture, UndoAfterACaptureBringsBackTheImageAndItsTransparency)
{
    FillPattern();
    std::vector<std::string> before = GridOf(WorkImage.bits);
    BeginCapture();
    MovePointer(100, 20);
    HeadlessReleaseButton(HostLeft);
    HeadlessRunUntilIdle();
    EXPECT_NE(GridOf(WorkImage.bits), before);
    UndoEdit();
    EXPECT_EQ(GridOf(WorkImage.bits), before);
}

TEST_F(Capture, AShownSelectionIsHiddenAtTheStart)
{
    HeadlessOtherProgramCopiesImage({1, 1, {0}});
    Select(1, 1, 4, 4);
    ASSERT_EQ(EditorState.SelectionShown, 1);
    BeginCapture();
    EXPECT_EQ(EditorState.SelectionShown, 0);
    EXPECT_TRUE(Grayed(IDM_CUT) && Grayed(IDM_COPY) && Grayed(IDM_PASTE));
    EndCapture();
}

}  // namespace
