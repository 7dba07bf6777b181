// Undo, Restore and the change test, as sequences of the operations a user runs.
#include "model_harness.h"

#include "palette/palette.h"
#include "records/ids.h"

#include <gtest/gtest.h>

using namespace model_test;

namespace {

// Drives the editor's global image model through the steps a user would take and checks what Undo,
// Restore and the save question make of them. Each test starts from a fresh model, changes
// WorkImage by painting, loading or a whole-image operation, then compares byte copies taken
// before and after. Two ways back are told apart: UndoEdit returns the pixels last kept by
// SaveUndo and leaves the palette alone, while RestoreImage returns the loaded file's pixels,
// header and palette. SaveUndo must run before the edit it is to cover, since painting here keeps
// no copy itself.
struct UndoTest : ::testing::Test {
    std::string dir;
    void SetUp() override
    {
        dir = FreshTestDir();
        StartModel();
    }
    void Load(const char* corpusFile)
    {
        EmptyImageSlot(&SavedImage);
        std::string path = CorpusDosPath(corpusFile);
        ASSERT_TRUE(AnswerBoxes([&] { ASSERT_EQ(ReadIconFile(path.c_str()), 0); }).empty());
    }
    // Writes straight into the locked block, past the tools, so no undo copy is taken. The default
    // of 0 also makes a transparent pixel opaque.
    void Paint(int x, int y, int index, int transparent = 0)
    {
        LockedBlock bits(WorkImage.bits);
        SetColorIndex(x, y, bits.bytes, index);
        SetMaskBit(x, y, bits.bytes, transparent);
    }
    // Returns a copy, which stays usable when an operation replaces the block behind
    // WorkImage.bits, as a flip does.
    std::vector<BYTE> Pixels() { return Bytes(WorkImage.bits, ICON_BITS_BYTES); }
    std::vector<BYTE> Header() { return Bytes(WorkImage.header, ICON_HEADER_BYTES); }
};

TEST_F(UndoTest, UndoAfterClearBringsBackPixelsButNotThePalette)
{
    Load("ico-b4-custom-frame.ico");
    std::vector<BYTE> loaded = Pixels();
    // The file must bring its own palette, or the palette checks below would pass without proving
    // anything.
    ASSERT_NE(ColorTable[1], DefaultColorTable[1]);
    SaveUndo();
    ClearImage();
    EXPECT_EQ(std::memcmp(ColorTable, DefaultColorTable, sizeof ColorTable), 0);
    UndoEdit();
    EXPECT_EQ(Pixels(), loaded);
    EXPECT_EQ(std::memcmp(ColorTable, DefaultColorTable, sizeof ColorTable), 0);
    BYTE blankHeader[ICON_HEADER_BYTES];
    FillIconHeader(blankHeader, DefaultColorTable);
    EXPECT_EQ(Header(), std::vector<BYTE>(blankHeader, blankHeader + ICON_HEADER_BYTES));
    // Undo uses up its copy, so one SaveUndo serves one UndoEdit.
    EXPECT_EQ(UndoBits, nullptr);
}

TEST_F(UndoTest, UndoAfterEachWholeImageOperationRestoresItExactly)
{
    Load("checker.ico");
    // ClearImage returns a value, so a lambda wraps it; the plus turns that lambda into a plain
    // function pointer, giving the list a single element type.
    for (void (*operation)() : {FlipHorizontal, FlipVertical, RotateLeft, +[] { ClearImage(); }}) {
        std::vector<BYTE> before = Pixels();
        SaveUndo();
        operation();
        // Guards against an operation that leaves this picture as it was, for which the undo check
        // would prove nothing.
        EXPECT_NE(Pixels(), before);
        UndoEdit();
        EXPECT_EQ(Pixels(), before);
        std::vector<BYTE> after = Pixels();
        UndoEdit();  // a second Undo does nothing
        EXPECT_EQ(Pixels(), after);
    }
}

TEST_F(UndoTest, RestoreTakesNoUndoCopy)
{
    Load("checker.ico");
    Paint(3, 3, 1);
    std::vector<BYTE> beforeLastEdit = Pixels();
    SaveUndo();
    Paint(4, 4, 2);
    RestoreImage();
    EXPECT_EQ(CompareWithSaved(), 0);
    UndoEdit();
    // Only the pixel at 3,3 is back. Had RestoreImage taken a copy of its own, the one at 4,4
    // would have returned too.
    EXPECT_EQ(Pixels(), beforeLastEdit);
}

TEST_F(UndoTest, UndoAfterOpenBringsBackThePreviousImagesPixels)
{
    Paint(0, 0, 9);
    std::vector<BYTE> previous = Pixels();
    SaveUndo();
    // Painted after the copy was taken, so this pixel must not come back.
    Paint(1, 1, 10);
    Load("ico-b4-custom-frame.ico");
    std::vector<COLORREF> loadedPalette(ColorTable, ColorTable + 16);
    UndoEdit();
    EXPECT_EQ(Pixels(), previous);
    EXPECT_EQ(std::vector<COLORREF>(ColorTable, ColorTable + 16), loadedPalette);
}

TEST_F(UndoTest, UndoShowsRestoredTransparentPixelsInTheNewScreenColour)
{
    Paint(5, 5, 7, 1);
    SaveUndo();
    // The pixel is opaque while the screen colour changes, so the index 3 found at the end, in
    // place of the saved 7, has to come from UndoEdit.
    Paint(5, 5, 2, 0);
    SetScreenColor(IDC_COLOR0 + 3);
    UndoEdit();
    LockedBlock bits(WorkImage.bits);
    EXPECT_EQ(GetMaskBit(5, 5, bits.bytes), 1);
    EXPECT_EQ(GetColorIndex(5, 5, bits.bytes), 3);
}

TEST_F(UndoTest, DiscardDropsTheCopy)
{
    Paint(0, 0, 1);
    SaveUndo();
    Paint(0, 0, 2);
    std::vector<BYTE> now = Pixels();
    DiscardUndo();
    EXPECT_EQ(UndoBits, nullptr);
    UndoEdit();
    EXPECT_EQ(Pixels(), now);
}

TEST_F(UndoTest, RestoreWithNoSavedImageDoesNothing)
{
    Paint(2, 2, 4);
    std::vector<BYTE> now = Pixels();
    RestoreImage();
    EXPECT_EQ(Pixels(), now);
}

TEST_F(UndoTest, RestoreAfterClearBringsBackTheFilesImageAndPalette)
{
    Load("ico-b4-custom-frame.ico");
    std::vector<BYTE> pixels = Pixels(), header = Header();
    std::vector<COLORREF> palette(ColorTable, ColorTable + 16);
    ClearImage();
    RestoreImage();
    EXPECT_EQ(Pixels(), pixels);
    EXPECT_EQ(Header(), header);
    EXPECT_EQ(std::vector<COLORREF>(ColorTable, ColorTable + 16), palette);
    // The colours in use are stored as RGB values beside their palette indices, so RestoreImage
    // has to refresh them along with the table.
    EXPECT_EQ(EditorState.LeftRGB, ColorTable[EditorState.LeftColor]);
    EXPECT_EQ(EditorState.RightRGB, ColorTable[EditorState.RightColor]);
    EXPECT_EQ(EditorState.ScreenRGB, ColorTable[EditorState.ScreenColor]);
}

// ---- The change test -------------------------------------------------------------------

struct ChangeCase {
    const char* name;
    // A plain function pointer, so the cases capture nothing and reach the fixture through the
    // argument.
    void (*prepare)(UndoTest&);
    bool asks;
};

// clang-format off
const ChangeCase kChanges[] = {
    {"blank untitled image", [](UndoTest&) {}, false},
    {"one transparent pixel", [](UndoTest& t) { t.Paint(9, 9, 7, 1); }, true},
    {"painted white again by hand", [](UndoTest& t) { t.Paint(9, 9, 3); t.Paint(9, 9, 15); }, false},
    {"untitled with a new palette only", [](UndoTest&) {
         LockedBlock h(WorkImage.header);
         SetHeaderColor(h.bytes, 2, 0x010203);
     }, false},
    {"right after a load", [](UndoTest& t) { t.Load("checker.ico"); }, false},
    {"a loaded image painted", [](UndoTest& t) { t.Load("checker.ico"); t.Paint(0, 1, 0); }, true},
    {"a loaded image painted back", [](UndoTest& t) {
         // Index 0 and then 15 again leaves the pixels equal to the file's: the test compares
         // content and does not remember that an edit took place.
         t.Load("blank.ico"); t.Paint(0, 1, 0); t.Paint(0, 1, 15);
     }, false},
    {"transparent pixels after a screen colour change", [](UndoTest& t) {
         // A new screen colour rewrites the index stored under transparent pixels, so the image
         // now differs from its file.
         t.Load("checker.ico"); SetScreenColor(IDC_COLOR0 + 12);
     }, true},
    {"no transparent pixels after a screen colour change", [](UndoTest& t) {
         t.Load("blank.ico"); SetScreenColor(IDC_COLOR0 + 12);
     }, false},
};
// clang-format on

TEST_F(UndoTest, ChangeTestAsksExactlyWhenTheImageChanged)
{
    for (const ChangeCase& c : kChanges) {
        // SetUp runs once for the whole test, so each case resets the model itself.
        StartModel();
        c.prepare(*this);
        int result = 0;
        std::vector<std::string> boxes = AnswerBoxes([&] { result = QuerySaveChanges(); }, 'N');
        if (c.asks) {
            EXPECT_EQ(boxes, std::vector<std::string>{"Do you wish to save changes ?"}) << c.name;
            EXPECT_EQ(answer_boxes::captions, std::vector<std::string>{"Morvane"}) << c.name;
            EXPECT_EQ(result, IDNO) << c.name;
        } else {
            EXPECT_TRUE(boxes.empty()) << c.name;
            // 1 means carry on; a successful save after Yes gives the same value.
            EXPECT_EQ(result, 1) << c.name;
        }
    }
}

TEST_F(UndoTest, TheSaveQuestionsAnswers)
{
    struct {
        unsigned key;
        int result;
    } answers[] = {{'N', IDNO}, {0x1B, IDCANCEL}};
    for (auto& a : answers) {
        StartModel();
        Paint(0, 0, 0);
        int result = 0;
        AnswerBoxes([&] { result = QuerySaveChanges(); }, a.key);
        EXPECT_EQ(result, a.result) << a.key;
    }
}

// Yes saves a titled image to its file at once; its answer is FileSave's.
TEST_F(UndoTest, YesSavesToTheCurrentFile)
{
    std::string path = DosPath(dir + "/yes.ico");
    // Writing first gives the image a current file, so Yes has somewhere to save without asking
    // for a name.
    AnswerBoxes([&] { WriteIconFile(path.c_str()); });
    Paint(6, 6, 1);
    int result = 0;
    std::vector<std::string> boxes = AnswerBoxes([&] { result = QuerySaveChanges(); }, 'Y');
    EXPECT_EQ(boxes, std::vector<std::string>{"Do you wish to save changes ?"});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(CompareWithSaved(), 0);
    std::vector<BYTE> file = FileBytes(dir + "/yes.ico");
    // Stops here on a short file, before the read at offset 126. That is where the pixels start: 6
    // + 16 + 40 bytes of headers and 16 * 4 of palette; 512 bytes of colour and 128 of mask then
    // make 766.
    ASSERT_EQ(file.size(), 766u);
    EXPECT_EQ(GetColorIndex(6, 6, file.data() + 126), 1);
}

}  // namespace
