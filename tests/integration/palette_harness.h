// What the toolbox's and palette's in-process tests share: the editor started on a fresh
// headless host as WinMain starts it, shown, and driven by the mouse through the host; and
// the positions of its buttons on the screen, from the layout.
#pragma once

#include "app/frame.h"
#include "app/startup.h"
#include "harness/answer_boxes.h"
#include "harness/run_until_idle.h"
#include "image/image.h"
#include "palette/palette.h"
#include "palette/tools.h"
#include "records/ids.h"
#include "records/layout.h"
#include "records/state.h"
#include "resources/resources.h"
#include "win/host/headless/headless.h"
#include "win/session/session.h"
#include "win/user/window_internal.h"
#include "win/windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>

namespace palette_test {

namespace fs = std::filesystem;

struct EditorTest : ::testing::Test {
    fs::path folder;

    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "morvane-palette-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        folder = pattern;
        std::ofstream(folder / "morvane") << "";
        std::ofstream(folder / "morvanik.hlp") << "@topic index Help\nText.\n";
    }
    void TearDown() override
    {
        KernelResetFailures();
        if (MainWindow) DestroyWindow(MainWindow);
        MainWindow = nullptr;
        EmptyImageSlot(&WorkImage);
        fs::remove_all(folder);
    }

    // The steps of WinMain up to the message loop, on a screen of the given size; the window
    // shown normal or maximised, and everything it asked for painted.
    void Start(int showCommand = SW_SHOWNORMAL, int screenWidth = 1024, int screenHeight = 768)
    {
        std::vector<std::string> boxes;
        ASSERT_TRUE(Launch(&boxes, screenWidth, screenHeight));
        ASSERT_TRUE(boxes.empty()) << boxes[0];
        ShowWindow(MainWindow, showCommand);
        UpdateWindow(MainWindow);
        HeadlessRunUntilIdle();
    }

    // The steps of WinMain before the window is shown, on a fresh host; the message boxes
    // shown meanwhile are answered and their texts kept.
    BOOL Launch(std::vector<std::string>* boxes, int screenWidth = 1024, int screenHeight = 768)
    {
        HeadlessOptions options;
        options.screenWidth = screenWidth;
        options.screenHeight = screenHeight;
        SetHost(HeadlessStart(options));
        UserReset();
        KernelStartup((folder / "morvane").c_str(), folder.c_str());
        MainWindow = EditWindow = SampleWindow = ScreenWindow = nullptr;
        ResetProgram();
        for (ToolSlot& slot : ToolTable) slot = ToolSlot{};
        CursorRefreshHook = [] {};
        AppInstance = KernelProgramInstance();
        AddProgramResources(AppInstance);
        BOOL started = FALSE;
        *boxes = AnswerBoxes([&] { started = RegisterClasses(AppInstance) && InitInstance(AppInstance); });
        return started;
    }

    // A point of the main window's client area on the screen.
    static POINT OnScreen(int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(MainWindow, &p);
        return p;
    }
    static POINT ChildCentre(int child)
    {
        ChildPlace r = ChildRect(LayoutMetrics, child);
        return OnScreen(r.x + r.width / 2, r.y + r.height / 2);
    }
    static void Click(POINT p, int button = HostLeft)
    {
        HeadlessClick(p.x, p.y, button);
        HeadlessRunUntilIdle();
    }
    static void ClickTool(int slot, int button = HostLeft) { Click(ChildCentre(CHILD_TOOL0 + slot), button); }
    // The colour the screen shows at a point of a tool button's face.
    static HostPixel FacePixel(int slot, int x, int y)
    {
        ChildPlace r = ChildRect(LayoutMetrics, CHILD_TOOL0 + slot);
        POINT p = OnScreen(r.x + LayoutMetrics.BorderX + x, r.y + LayoutMetrics.BorderY + y);
        return HeadlessScreenPixel(p.x, p.y) & 0xFFFFFF;
    }
};

}  // namespace palette_test
