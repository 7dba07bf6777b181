// The file dialog of Open and of Save As as the screen shows it, compared pixel for pixel with
// the pictures in tests/fixtures/files/reference. The dialog lists a folder made for the test
// as drive C:, the same on every machine. Run with MORVANE_UPDATE_REFERENCES=1 to write the
// pictures again after a deliberate change of the look.
#include "model_harness.h"
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using namespace model_test;

namespace {

const std::string kReference = std::string(MORVANE_SOURCE_DIR) + "/tests/fixtures/files/reference/";

HostImage Crop(const HostImage& screen, RECT r)
{
    HostImage out{(int)(r.right - r.left), (int)(r.bottom - r.top), {}};
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            bool inside = x >= 0 && y >= 0 && x < screen.width && y < screen.height;
            out.pixels.push_back(inside ? screen.pixels[(size_t)y * screen.width + x] & 0xFFFFFF : 0);
        }
    return out;
}

// Compares (or, when asked, writes) one picture; a failure says how many pixels differ and
// leaves what was seen in the build folder.
void Check(const std::string& name, const HostImage& shot)
{
    std::string path = kReference + name + ".png";
    if (std::getenv("MORVANE_UPDATE_REFERENCES")) {
        ASSERT_TRUE(WritePng(path, shot)) << path;
        return;
    }
    HostImage reference;
    ASSERT_TRUE(ReadPng(path, &reference)) << "no reference picture " << path;
    ASSERT_EQ(reference.width, shot.width) << name;
    ASSERT_EQ(reference.height, shot.height) << name;
    int differ = 0;
    for (size_t i = 0; i < shot.pixels.size(); ++i)
        differ += (shot.pixels[i] & 0xFFFFFF) != (reference.pixels[i] & 0xFFFFFF);
    EXPECT_EQ(differ, 0) << name << ": " << differ << " of " << shot.pixels.size() << " pixels differ";
    if (differ)
        WritePng(std::string(MORVANE_BINARY_DIR) + "/" + name + ".seen.png", shot);
}

HostImage shot;
void TakeShotAndCancel()
{
    RECT r;
    GetWindowRect(GetActiveWindow(), &r);
    shot = Crop(HeadlessScreenshot(), r);
    HeadlessPressKey(VK_ESCAPE);
}

struct FileDialogScreens : ::testing::Test {
    fs::path folder;
    void SetUp() override
    {
        char pattern[] = "/tmp/morvane-dialog-screens-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::create_directories(folder / "Icons");
        fs::create_directories(folder / "old.set");
        for (const char* name : {"face.ico", "House.ico", "tree.ico", "notes.txt"})
            std::ofstream(folder / name) << "x";
        StartModel();
        KernelUnmapDrive('H');  // the drive list is the same whether or not there is a home
        ASSERT_TRUE(KernelMapDrive('C', folder.string()));
        ASSERT_TRUE(KernelSetCurrentDrive('C'));
        ASSERT_TRUE(KernelSetCurrentDirectory("C:\\"));
        AppInstance = KernelProgramInstance();
        AddProgramResources(AppInstance);
        MakeMainWindow();
        HeadlessSetIdleHook(TakeShotAndCancel);
    }
    void TearDown() override
    {
        HeadlessSetIdleHook(nullptr);
        KernelSetCurrentDrive('Z');
        KernelUnmapDrive('C');
        fs::remove_all(folder);
    }
};

TEST_F(FileDialogScreens, OpenAndSaveAs)
{
    for (const char* caption : {"File Open", "File Save As ..."}) {
        shot = {};
        EXPECT_EQ(ChooseFile(MainWindow, caption), 0);
        Check(caption[5] == 'O' ? "open" : "save_as", shot);
    }
}

}  // namespace
