// The file dialog of Open and of Save As as the screen shows it, compared pixel for pixel with
// the pictures in tests/fixtures/files/reference. The dialog lists a folder made for the test
// as drive C:, the same on every machine. Run with MORVANE_UPDATE_REFERENCES=1 to write the
// pictures again after a deliberate change of the look.
#include "files/files.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/reference_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

const std::string kReference = std::string(MORVANE_SOURCE_DIR) + "/tests/fixtures/files/reference/";

HostImage Crop(const HostImage& screen, RECT r)
{
    return CropScreen(screen, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void Check(const std::string& name, const HostImage& shot)
{
    MatchesReferencePicture(
        kReference + name + ".png", shot, std::string(MORVANE_BINARY_DIR) + "/" + name + ".seen.png");
}

HostImage shot;
void TakeShotAndCancel()
{
    RECT r;
    GetWindowRect(GetActiveWindow(), &r);
    shot = Crop(HeadlessScreenshot(), r);
    HeadlessPressKey(VK_ESCAPE);
}

// The editor started as WinMain starts it, over a listed folder of the test's own as C:.
struct FileDialogScreens : EditorFixture {
    fs::path listed;
    void SetUp() override
    {
        EditorFixture::SetUp();
        listed = folder / "listed";
        fs::create_directories(listed / "Icons");
        fs::create_directories(listed / "old.set");
        for (const char* name : {"face.ico", "House.ico", "tree.ico", "notes.txt"}) std::ofstream(listed / name) << "x";
        Start();
        KernelUnmapDrive('H');  // the drive list is the same whether or not there is a home
        ASSERT_TRUE(KernelMapDrive('C', listed.string()));
        ASSERT_TRUE(KernelSetCurrentDrive('C'));
        ASSERT_TRUE(KernelSetCurrentDirectory("C:\\"));
        HeadlessSetIdleHook(TakeShotAndCancel);
    }
    void TearDown() override
    {
        HeadlessSetIdleHook(nullptr);
        KernelSetCurrentDrive('Z');
        KernelUnmapDrive('C');
        EditorFixture::TearDown();
    }
};

TEST_F(FileDialogScreens, OpenAndSaveAs)
{
    struct {
        FileChoice choice;
        const char* screen;
    } cases[] = {{CHOOSE_TO_OPEN, "open"}, {CHOOSE_TO_SAVE_AS, "save_as"}};
    for (auto c : cases) {
        shot = {};
        EXPECT_EQ(ChooseFile(MainWindow, c.choice), 0);
        Check(c.screen, shot);
    }
}

}  // namespace
