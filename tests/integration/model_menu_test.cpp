// The Undo and Restore items and the title follow the undo copy and the current file, on the
// editor's own frame as InitInstance makes it.
#include "model_harness.h"

#include "records/ids.h"
#include "tests/support/editor_fixture.h"

#include <gtest/gtest.h>

using namespace model_test;

namespace {

struct MenuTest : EditorFixture {
    std::string dir;
    void SetUp() override
    {
        EditorFixture::SetUp();
        dir = folder.string();
        Start();
    }
};

struct Step {
    const char* name;
    void (*run)();
    bool undoGrayed;
};

void FailingSaveUndo()
{
    KernelFailAllocationsOfSize(640);
    AnswerBoxes(SaveUndo);
    KernelResetAllocationFailures();
}

TEST_F(MenuTest, UndoItemFollowsTheUndoCopy)
{
    const Step steps[] = {
        {"a failed first undo copy keeps it grayed", FailingSaveUndo, true},
        {"an undo copy enables it", SaveUndo, false},
        {"a newer copy keeps it enabled", SaveUndo, false},
        {"Undo grays it", UndoEdit, true},
        {"a second Undo leaves it grayed", UndoEdit, true},
        {"a copy again", SaveUndo, false},
        {"a failed newer copy keeps it enabled", FailingSaveUndo, false},
        {"Restore with no file keeps it", [] { RestoreImage(); }, false},
        {"Clear keeps it", [] { ClearImage(); }, false},
        {"New discards the copy and grays it", DiscardUndo, true},
    };
    EXPECT_TRUE(Grayed(IDM_UNDO));
    for (const Step& s : steps) {
        s.run();
        EXPECT_EQ(Grayed(IDM_UNDO), s.undoGrayed) << s.name;
    }
}

TEST_F(MenuTest, RestoreItemAndTitleFollowTheCurrentFile)
{
    EXPECT_TRUE(Grayed(IDM_RESTORE));
    EXPECT_EQ(Title(), "Morvane");
    std::string good = CorpusDosPath("checker.ico");
    ASSERT_TRUE(AnswerBoxes([&] { ReadIconFile(good.c_str()); }).empty());
    EXPECT_FALSE(Grayed(IDM_RESTORE));
    EXPECT_EQ(Title(), "Morvane - checker.ico");

    // A failed read or write leaves the title and the item as they were.
    std::string bad = CorpusDosPath("ico-b8-32x32.ico");
    EXPECT_EQ(AnswerBoxes([&] { ReadIconFile(bad.c_str()); }).size(), 1u);
    EXPECT_FALSE(Grayed(IDM_RESTORE));
    EXPECT_EQ(Title(), "Morvane - checker.ico");
    std::string nowhere = DosPath(dir) + "\\no\\such.ico";
    EXPECT_EQ(AnswerBoxes([&] { WriteIconFile(nowhere.c_str()); }).size(), 1u);
    EXPECT_EQ(Title(), "Morvane - checker.ico");
    EXPECT_EQ(SavedImage.flags, 0);

    std::string target = DosPath(dir + "/Saved.ico");
    ASSERT_TRUE(AnswerBoxes([&] { WriteIconFile(target.c_str()); }).empty());
    EXPECT_FALSE(Grayed(IDM_RESTORE));
    EXPECT_EQ(Title(), "Morvane - Saved.ico");
}

}  // namespace
