// The editor as the screen shows it, compared pixel for pixel with the reference pictures in
// tests/reference/frame: the real program runs tests/reference/frame/screens.session in a
// folder of its own, and each screenshot it takes is compared (within the area the editor
// uses, on a one-colour desktop). After a deliberate change of the look, run this test with
// MORVANE_UPDATE_REFERENCES=1 to write the pictures again.
#include "tests/support/reference_picture.h"
#include "win/host/headless/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path kReference = fs::path(MORVANE_SOURCE_DIR) / "tests" / "reference" / "frame";

HostImage Crop(const HostImage& screen, int width, int height)
{
    return CropScreen(screen, 0, 0, std::min(width, screen.width), std::min(height, screen.height));
}

struct Shot {
    const char* name;
    int width, height;  // the part of the screen compared, from its top-left corner
};

// clang-format off
const Shot kShots[] = {
    {"main", 640, 480},         {"menu_file", 640, 480},  {"menu_edit", 640, 480},
    {"menu_image", 640, 480},   {"menu_options", 640, 480}, {"menu_help", 640, 480},
    {"about", 640, 480},        {"help", 640, 480},       {"maximized", 1024, 768},
};
// clang-format on

TEST(FrameScreens, MatchTheReferencePictures)
{
    std::string pattern = (fs::temp_directory_path() / "morvane-screens-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    fs::path folder = pattern;
    fs::copy_file(fs::path(MORVANE_BINARY_DIR) / "morvane", folder / "morvane");
    fs::copy_file(fs::path(MORVANE_BINARY_DIR) / "morvanik.hlp", folder / "morvanik.hlp");
    std::string command = "cd '" + folder.string() + "' && ./morvane --screen 1024x768 --session '" +
                          (kReference / "screens.session").string() + "' 2>stderr.txt";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the session failed; see " << folder;
    bool allSame = true;
    for (const Shot& shot : kShots) {
        HostImage screen;
        ASSERT_TRUE(ReadPng((folder / (std::string(shot.name) + ".png")).string(), &screen)) << shot.name;
        fs::path reference = kReference / (std::string(shot.name) + ".png");
        fs::path seen = folder / (std::string(shot.name) + ".seen.png");
        allSame &= MatchesReferencePicture(reference.string(), Crop(screen, shot.width, shot.height), seen.string());
    }
    if (allSame) fs::remove_all(folder);
}

}  // namespace
