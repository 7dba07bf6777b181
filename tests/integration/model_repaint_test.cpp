// Which windows an operation asks to repaint: the edit and sample windows when only the
// pixels changed, the whole main window with every child when the palette changed (the
// colour buttons show it), none when nothing did; on the editor's own frame as InitInstance
// makes it.
#include "model_harness.h"

#include "palette/palette.h"
#include "records/ids.h"
#include "records/layout.h"
#include "tests/support/editor_fixture.h"

#include <gtest/gtest.h>

using namespace model_test;

namespace {

struct RepaintTest : EditorFixture {
    void SetUp() override
    {
        EditorFixture::SetUp();
        Start();
    }
    void ValidateAll()
    {
        for (HWND w : {MainWindow, EditWindow, SampleWindow, ScreenWindow}) ValidateRect(w, nullptr);
    }
    static bool Invalid(HWND window)
    {
        RECT r{};
        return GetUpdateRect(window, &r, FALSE) != 0;
    }
    void Load(const char* file)
    {
        std::string path = CorpusDosPath(file);
        ASSERT_TRUE(AnswerBoxes([&] { ReadIconFile(path.c_str()); }).empty());
    }
};

// Clear and Restore as their commands run them: the colours in use are chosen again when
// the palette changed.
void Clear()
{
    if (ClearImage()) ReapplyColors();
}
void Restore()
{
    if (RestoreImage()) ReapplyColors();
}

struct RepaintCase {
    const char* name;
    // Runs before the windows are validated, so repaints it asks for itself do not count.
    void (*prepare)(RepaintTest&);
    void (*operation)();
    // Expected update state after the operation. With cells of 6 pixels the fill at x 500 falls in
    // column 83, beyond the last column 31, so all four stay false.
    bool main, edit, sample, screen;
};

// clang-format off
const RepaintCase kCases[] = {
    {"Clear on the default palette", [](RepaintTest&) {}, Clear, false, true, true, false},
    {"Clear after a file with a palette of its own", [](RepaintTest& t) { t.Load("im-custom-opaque.ico"); },
     Clear, true, true, true, true},
    {"Restore after a flip of a loaded image", [](RepaintTest& t) { t.Load("im-custom-opaque.ico"); FlipVertical(); },
     Restore, false, true, true, false},
    {"Restore after Clear of an image with its own palette",
     [](RepaintTest& t) { t.Load("im-custom-opaque.ico"); ClearImage(); }, Restore, true, true, true, true},
    {"a fill that changes nothing", [](RepaintTest&) {}, [] { FloodFill(0, 0, 15); }, false, false, false, false},
    {"a fill", [](RepaintTest&) {}, [] { FloodFill(0, 0, 3); }, false, true, true, false},
    {"a fill released outside the grid", [](RepaintTest&) {}, [] { FloodFill(32 * LayoutMetrics.CellSize + 8, 0, 3); }, false, false, false, false},
    {"a rotation", [](RepaintTest&) {}, RotateLeft, false, true, true, false},
    {"Undo", [](RepaintTest&) { SaveUndo(); }, UndoEdit, false, true, true, false},
    {"a new screen colour", [](RepaintTest&) {}, [] { SetScreenColor(IDC_COLOR0 + 9); }, false, true, true, true},
};
// clang-format on

TEST_F(RepaintTest, EachOperationAsksForItsRepaint)
{
    for (const RepaintCase& c : kCases) {
        ResetImage();
        c.prepare(*this);
        // Must come between prepare and operation: loading a file or flipping may already have
        // invalidated windows.
        ValidateAll();
        c.operation();
        EXPECT_EQ(Invalid(MainWindow), c.main) << c.name;
        EXPECT_EQ(Invalid(EditWindow), c.edit) << c.name;
        EXPECT_EQ(Invalid(SampleWindow), c.sample) << c.name;
        EXPECT_EQ(Invalid(ScreenWindow), c.screen) << c.name;
    }
}

}  // namespace

namespace {

// Clear hides a shown marquee whatever the tool; Undo forgets it, the repaint drawing the
// image without it.
TEST_F(RepaintTest, ClearAndUndoEndAShownMarquee)
{
    struct {
        const char* name;
        void (*operation)();
    } cases[] = {{"Clear", Clear}, {"Undo", UndoEdit}};
    for (auto& c : cases) {
        ResetImage();
        SaveUndo();
        EditorState.SelectionShown = 1;
        EditorState.RubberBand[0] = 1;
        EditorState.RubberBand[1] = 2;
        EditorState.RubberBand[2] = 40;
        EditorState.RubberBand[3] = 30;
        c.operation();
        EXPECT_EQ(EditorState.SelectionShown, 0) << c.name;
    }
}

}  // namespace
