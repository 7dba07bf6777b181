// The main window's first placement, the settings file beside the program, the minimum
// tracking size and the relayout on size notifications, on the headless host.
#include "model_harness.h"

#include "app/placement.h"

#include <gtest/gtest.h>

using namespace model_test;

namespace {

const std::string kProgramDir = "/tmp/morvane-model-test/placement";

struct PlacementTest : ::testing::Test {
    void Start(int screenWidth, int screenHeight, const std::string& settings = "")
    {
        std::system(("rm -rf " + kProgramDir + " && mkdir -p " + kProgramDir).c_str());
        if (!settings.empty()) {
            std::ofstream out(kProgramDir + "/morvanik.ini", std::ios::binary);
            out << settings;
        }
        HeadlessOptions options;
        options.screenWidth = screenWidth;
        options.screenHeight = screenHeight;
        SetHost(HeadlessStart(options));
        KernelStartup((kProgramDir + "/morvane").c_str(), kProgramDir.c_str());
        InitPlacement();
    }
    std::string Settings()
    {
        std::vector<BYTE> bytes = FileBytes(kProgramDir + "/morvanik.ini");
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(PlacementTest, DefaultPlacementByScreenHeight)
{
    struct { int w, h; MainPlacementRecord want; } cases[] = {
        {640, 480, {20, 5, 600, 470, 306, 180}},
        {800, 481, {20, 10, 400, 350, 306, 180}},
        {1024, 768, {20, 10, 400, 350, 306, 180}},
        {320, 200, {20, 5, 280, 190, 306, 180}},
    };
    for (auto& c : cases) {
        Start(c.w, c.h);
        EXPECT_EQ(MainPlacement.XOrg, c.want.XOrg) << c.h;
        EXPECT_EQ(MainPlacement.YOrg, c.want.YOrg) << c.h;
        EXPECT_EQ(MainPlacement.XSize, c.want.XSize) << c.h;
        EXPECT_EQ(MainPlacement.YSize, c.want.YSize) << c.h;
        EXPECT_EQ(MainPlacement.MinTrackWidth, 306);
        EXPECT_EQ(MainPlacement.MinTrackHeight, 180);
    }
}

TEST_F(PlacementTest, TheEstimatedClientSizeGivesTheWorkedExample)
{
    Start(1024, 768);
    EXPECT_EQ(LayoutMetrics.ClientWidth, 392);
    EXPECT_EQ(LayoutMetrics.ClientHeight, 304);
    EXPECT_EQ(LayoutMetrics.BorderX, 1);
    EXPECT_EQ(LayoutMetrics.CellSize, 6);
    EXPECT_EQ(LayoutMetrics.SampleX, 314);
    std::string dir = DosPath(kProgramDir);
    EXPECT_EQ(std::string(SettingsPath), dir + "\\morvanik.ini");
    EXPECT_EQ(std::string(HelpPath), dir + "\\morvanik.hlp");
}

TEST_F(PlacementTest, SettingsAreTakenAsTheProfileReaderReadsThem)
{
    struct { const char* file; int x, y, w, h; } cases[] = {
        {"[Morvane]\nXORG=-4\nYORG=10\nXSIZE=320\nYSIZE=200\n", -4, 10, 320, 200},
        {"[morvane]\r\nxorg = 7\r\n", 7, 10, 400, 350},
        {"[Other]\nXORG=1\n[Morvane]\nYSIZE=500\n", 20, 10, 400, 500},
        {"[Morvane]\nXSIZE=abc\nYSIZE=12x\n", 20, 10, 0, 12},
        {"[Morvane]\nXSIZE=99999999999999999999\nYSIZE=-99999999999\nXORG=2147483647\n", -1, 10, -1, -1},
    };
    for (auto& c : cases) {
        Start(1024, 768, c.file);
        // What GetPrivateProfileInt itself reads is the reference for every value.
        auto read = [&](const char* key, int def) {
            return (int)GetPrivateProfileInt("Morvane", key, def, SettingsPath);
        };
        EXPECT_EQ(MainPlacement.XOrg, read("XORG", 20)) << c.file;
        EXPECT_EQ(MainPlacement.YOrg, read("YORG", 10)) << c.file;
        EXPECT_EQ(MainPlacement.XSize, read("XSIZE", 400)) << c.file;
        EXPECT_EQ(MainPlacement.YSize, read("YSIZE", 350)) << c.file;
        if (c.x != -1) {
            EXPECT_EQ(MainPlacement.XOrg, c.x) << c.file;
        }
        if (c.w != -1) {
            EXPECT_EQ(MainPlacement.XSize, c.w) << c.file;
        }
        if (c.h != -1) {
            EXPECT_EQ(MainPlacement.YSize, c.h) << c.file;
        }
        EXPECT_EQ(LayoutMetrics.ClientWidth, (int)((long long)MainPlacement.XSize - 8)) << c.file;
    }
}

}  // namespace
