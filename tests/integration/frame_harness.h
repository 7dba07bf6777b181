// What the frame's in-process tests share: a fresh headless host and USER for each run,
// the program file in a folder of the test's own (with or without its help file), and the
// steps of WinMain run as it runs them, with every message box answered by input.
#pragma once

#include "app/frame.h"
#include "app/startup.h"
#include "harness/answer_boxes.h"
#include "harness/run_until_idle.h"
#include "image/image.h"
#include "records/state.h"
#include "resources/resources.h"
#include "win/host/headless/headless.h"
#include "win/session/session.h"
#include "win/user/window_internal.h"
#include "win/windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace frame_test {

namespace fs = std::filesystem;

// The display driver's pointer refreshes, counted.
inline int refreshes = 0;
inline void CountRefresh() { ++refreshes; }

// A fresh host and USER, and the program file in a fresh folder of this test's own, with
// or without its help file beside it.
struct FrameFixture : ::testing::Test {
    fs::path folder;
    HostDriver driver;

    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "morvane-frame-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        folder = pattern;
    }
    void TearDown() override
    {
        KernelResetAllocationFailures();
        KernelSetVersion(0x0A03);
        fs::remove_all(folder);
    }

    void Fresh(bool withHelp)
    {
        driver = *HeadlessStart();
        driver.RefreshPointer = CountRefresh;
        SetHost(&driver);
        UserReset();
        refreshes = 0;
        std::ofstream(folder / "morvane") << "";
        if (withHelp)
            std::ofstream(folder / "morvanik.hlp") << "@topic index Help\nText.\n";
        else
            fs::remove(folder / "morvanik.hlp");
        KernelStartup((folder / "morvane").c_str(), folder.c_str());
        MainWindow = EditWindow = SampleWindow = ScreenWindow = nullptr;
        ResetProgram();
        CursorRefreshHook = [] {};
        AppInstance = KernelProgramInstance();
        AddProgramResources(AppInstance);
    }

    // The steps of WinMain before the window is shown; the boxes shown meanwhile, answered.
    BOOL Start(std::vector<std::string>* boxes)
    {
        BOOL started = FALSE;
        *boxes = AnswerBoxes([&] { started = RegisterClasses(AppInstance) && InitInstance(AppInstance); });
        return started;
    }

    // A start as far as the message loop: the window shown and everything painted.
    void StartShown()
    {
        Fresh(true);
        std::vector<std::string> boxes;
        ASSERT_TRUE(Start(&boxes));
        ShowWindow(MainWindow, SW_SHOWNORMAL);
        UpdateWindow(MainWindow);
        HeadlessRunUntilIdle();
    }

    void Close()
    {
        if (MainWindow) DestroyWindow(MainWindow);
        MainWindow = nullptr;
        EmptyImageSlot(&WorkImage);
    }
};

}  // namespace frame_test
