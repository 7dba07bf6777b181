// The main window's first placement, the settings file beside the program, the minimum
// tracking size and the relayout on size notifications, on the headless host.
#include "model_harness.h"

#include "app/placement.h"
#include "harness/run_until_idle.h"
#include "palette/palette.h"
#include "palette/tools.h"
#include "tests/support/editor_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace model_test;

namespace {

struct PlacementTest : ::testing::Test {
    std::string kProgramDir;
    void Start(int screenWidth, int screenHeight, const std::string& settings = "")
    {
        kProgramDir = FreshTestDir();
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
    struct {
        int w, h;
        MainPlacementRecord want;
    } cases[] = {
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
    struct {
        const char* file;
        int x, y, w, h;
    } cases[] = {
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

// Settings of any size make a main window within the coordinate range and the screen's
// tracking size, and closing writes that back; on the editor's own frame.
struct WildSettingsTest : EditorFixture {};

TEST_F(WildSettingsTest, MakeAWindowWithinTheLimits)
{
    Fresh(640, 480);
    std::ofstream(folder / "morvanik.ini", std::ios::binary)
        << "[Morvane]\nXORG=2147483647\nYORG=-2147483648\nXSIZE=20000\nYSIZE=99999999999\n";
    std::vector<std::string> boxes;
    ASSERT_TRUE(Begin(&boxes));
    ASSERT_TRUE(boxes.empty()) << boxes[0];
    ShowWindow(MainWindow, SW_SHOWNORMAL);
    EXPECT_TRUE(HeadlessRunUntilIdle());
    const int f = GetSystemMetrics(SM_CXFRAME);
    RECT r;
    GetWindowRect(MainWindow, &r);
    EXPECT_EQ(r.left, 32767);
    EXPECT_EQ(r.top, -32767);
    EXPECT_EQ(r.right - r.left, 640 + 2 * f);
    EXPECT_EQ(r.bottom - r.top, 480 + 2 * f);
    SavePlacement(MainWindow);
    std::vector<BYTE> bytes = FileBytes((folder / "morvanik.ini").string());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "[Morvane]\nXORG=32767\nYORG=-32767\nXSIZE=" +
                                                           std::to_string(640 + 2 * f) + "\nYSIZE=" +
                                                           std::to_string(480 + 2 * f) + "\n");
}

}  // namespace

namespace {

// An installed copy, the program in <prefix>/lib/morvane/, keeps its settings in the user's
// configuration folder although that folder is writable (root's /usr/local, ~/.local);
// a writable folder anywhere else keeps them beside the program. The help file is beside
// the program either way.
TEST_F(PlacementTest, AnInstalledCopyKeepsItsSettingsInTheConfigurationFolder)
{
    struct {
        const char* folder;
        bool installed;
    } cases[] = {
        {"usr/lib/morvane", true},   {"home/u/.local/lib/morvane", true}, {"build/release", false},
        {"lib/morvane/copy", false}, {"mylib/morvane", false},            {"lib/morvane2", false},
    };
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    std::string savedValue = saved ? saved : "";
    std::string base = FreshTestDir();
    setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    for (auto& c : cases) {
        std::string dir = base + "/" + c.folder;
        std::filesystem::create_directories(dir);
        HeadlessOptions options;
        SetHost(HeadlessStart(options));
        KernelStartup((dir + "/morvane").c_str(), base.c_str());
        InitPlacement();
        std::string settings = c.installed ? DosPath(base + "/config/morvane") : DosPath(dir);
        EXPECT_EQ(std::string(SettingsPath), settings + "\\morvanik.ini") << c.folder;
        EXPECT_EQ(std::string(HelpPath), DosPath(dir) + "\\morvanik.hlp") << c.folder;
    }
    if (saved)
        setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}


// The editor's own main window with its 38 children, as InitInstance places them by the layout.
struct RelayoutTest : EditorFixture {
    HWND children[CHILD_COUNT] = {};
    void SetUp() override
    {
        EditorFixture::SetUp();
        Start();
        for (int child = 0; child < CHILD_COUNT; ++child) children[child] = ChildWindow(child);
    }
    std::string Settings()
    {
        std::vector<BYTE> bytes = FileBytes((folder / "morvanik.ini").string());
        return std::string(bytes.begin(), bytes.end());
    }
    ChildPlace Where(int child)
    {
        RECT r;
        GetWindowRect(children[child], &r);
        POINT p{r.left, r.top};
        ScreenToClient(MainWindow, &p);
        return {p.x, p.y, r.right - r.left, r.bottom - r.top};
    }
    void ExpectChildrenAt(const LayoutMetricsRecord& m, const char* name)
    {
        for (int child = 0; child < CHILD_COUNT; ++child) {
            ChildPlace want = ChildRect(m, child), got = Where(child);
            EXPECT_EQ(got.x, want.x) << name << " child " << child;
            EXPECT_EQ(got.y, want.y) << name << " child " << child;
            EXPECT_EQ(got.width, want.width) << name << " child " << child;
            EXPECT_EQ(got.height, want.height) << name << " child " << child;
        }
    }
};

TEST_F(RelayoutTest, ChildTableServesCreationAndTheWorkedExample)
{
    ExpectChildrenAt(LayoutMetrics, "created");
    ChildPlace edit = Where(CHILD_EDIT);
    EXPECT_EQ(edit.x, 76);
    EXPECT_EQ(edit.width, 194);
}

TEST_F(RelayoutTest, OnlyARealSizeChangeRelaysOut)
{
    // clang-format off
    struct { const char* name; WPARAM type; int w, h; int wantWidth; } steps[] = {
        {"the size the layout has", SIZE_RESTORED, 392, 304, 392},
        {"a minimize", SIZE_MINIMIZED, 0, 0, 392},
        {"a restore to the earlier size", SIZE_RESTORED, 392, 304, 392},
        {"a maximize", SIZE_MAXIMIZED, 1016, 700, 1016},
        {"the restore after it", SIZE_RESTORED, 392, 304, 392},
        {"max show and max hide", SIZE_MAXSHOW, 500, 500, 392},
        {"max hide", SIZE_MAXHIDE, 500, 500, 392},
        {"a new restored size", SIZE_RESTORED, 600, 450, 600},
    };
    // clang-format on
    for (auto& s : steps) {
        Relayout(s.type, s.w, s.h);
        EXPECT_EQ(LayoutMetrics.ClientWidth, s.wantWidth) << s.name;
        LayoutMetricsRecord want{};
        want.BorderX = want.BorderY = 1;
        ComputeLayout(&want, LayoutMetrics.ClientWidth, LayoutMetrics.ClientHeight);
        ExpectChildrenAt(want, s.name);
    }
}

TEST_F(RelayoutTest, MinimumTrackingSize)
{
    MINMAXINFO info{};
    info.ptMaxSize = {1024, 768};
    SetMinTrackSize(&info);
    EXPECT_EQ(info.ptMinTrackSize.x, 306);
    EXPECT_EQ(info.ptMinTrackSize.y, 180);
    EXPECT_EQ(info.ptMaxSize.x, 1024);
}

TEST_F(RelayoutTest, ClosingWritesThePlacementOnlyWhenRestored)
{
    MoveWindow(MainWindow, -4, 10, 320, 200, TRUE);
    ShowWindow(MainWindow, SW_MAXIMIZE);
    SavePlacementIfRestored(MainWindow);
    EXPECT_EQ(Settings(), "") << "maximized";
    ShowWindow(MainWindow, SW_MINIMIZE);
    SavePlacementIfRestored(MainWindow);
    SavePlacement(MainWindow);
    EXPECT_EQ(Settings(), "") << "minimized";
    ShowWindow(MainWindow, SW_RESTORE);
    SavePlacementIfRestored(MainWindow);
    for (auto& kv : {std::pair<const char*, int>{"XORG", -4}, {"YORG", 10}, {"XSIZE", 320}, {"YSIZE", 200}}) {
        char text[32] = "";
        GetPrivateProfileString("Morvane", kv.first, "", text, sizeof text, SettingsPath);
        EXPECT_EQ(std::string(text), std::to_string(kv.second)) << kv.first;
    }
    // The next start reads them back.
    InitPlacement();
    EXPECT_EQ(MainPlacement.XOrg, -4);
    EXPECT_EQ(MainPlacement.YOrg, 10);
    EXPECT_EQ(MainPlacement.XSize, 320);
    EXPECT_EQ(MainPlacement.YSize, 200);
}

}  // namespace
