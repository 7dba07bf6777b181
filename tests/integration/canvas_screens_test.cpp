// The editor's main window mid-drag of a rectangle and after an ellipse, as the screen
// shows them, against the reference pictures in tests/fixtures/canvas/reference. The whole
// main window is kept in the pictures; the edit grid and the preview field, what the canvas
// draws, are compared pixel for pixel. Run with MORVANE_UPDATE_REFERENCES=1 to write the
// pictures again after a deliberate change.
#include "win/host/headless/headless.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path kReference = fs::path(MORVANE_SOURCE_DIR) / "tests" / "fixtures" / "canvas" / "reference";

// The main window is placed at (0, 0) with an outer size of 400 x 350; its client area
// starts at (4, 42). The compared area runs from the edit window's outer left and top to the
// preview field's right edge and the edit window's bottom.
constexpr int kWidth = 400, kHeight = 350;
constexpr int kLeft = 4 + 76, kTop = 42 + 82, kRight = 4 + 298 + 66, kBottom = 42 + 82 + 194;

const char* kScript = R"(window "Morvane" place 0 0 400 350
click in "Morvane" 268 23
move in "Morvane" 110 116
press
move in "Morvane" 152 140
screenshot mid_rectangle.png
release
click in "Morvane" 338 23
key Alt+O
key Down
key Enter
move in "Morvane" 236 246
press
move in "Morvane" 140 150
move in "Morvane" 98 104
release
screenshot after_ellipse.png
window "Morvane" close
)";

HostImage Crop(const HostImage& screen)
{
    HostImage out{kWidth, kHeight, {}};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) out.pixels.push_back(screen.pixels[(size_t)y * screen.width + x] & 0xFFFFFF);
    return out;
}

struct CanvasScreens : ::testing::Test {
    fs::path folder;
    void SetUp() override
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() /
                 ("morvane-canvas-screens-" + std::string(test->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const char* file : {"morvane", "morvanik.hlp"})
            fs::copy_file(fs::path(MORVANE_BINARY_DIR) / file, folder / file);
        std::ofstream(folder / "shots.session") << kScript;
    }
    void TearDown() override
    {
        if (!HasFailure()) fs::remove_all(folder);
    }
    int RunProgram()
    {
        std::string command = "cd '" + folder.string() + "' && ./morvane --screen 1024x768 --session shots.session";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void Compare(const std::string& name)
    {
        HostImage screen;
        ASSERT_TRUE(ReadPng((folder / (name + ".png")).string(), &screen)) << name;
        HostImage shot = Crop(screen);
        fs::path reference = kReference / (name + ".png");
        if (std::getenv("MORVANE_UPDATE_REFERENCES")) {
            ASSERT_TRUE(WritePng(reference.string(), shot)) << reference;
            return;
        }
        HostImage want;
        ASSERT_TRUE(ReadPng(reference.string(), &want)) << "no reference picture " << reference;
        ASSERT_EQ(want.width, kWidth);
        ASSERT_EQ(want.height, kHeight);
        int differ = 0;
        for (int y = kTop; y < kBottom; ++y)
            for (int x = kLeft; x < kRight; ++x)
                differ += (want.pixels[(size_t)y * kWidth + x] & 0xFFFFFF) != shot.pixels[(size_t)y * kWidth + x];
        EXPECT_EQ(differ, 0) << name << ": " << differ
                             << " pixels of the grid and the preview differ; what was seen is "
                             << (folder / (name + ".png"));
    }
};

TEST_F(CanvasScreens, MidDragOfARectangleAndAfterAnEllipse)
{
    ASSERT_EQ(RunProgram(), 0);
    Compare("mid_rectangle");
    Compare("after_ellipse");
}

}  // namespace
