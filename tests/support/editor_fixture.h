// The editor in process, started as WinMain starts it: a fresh headless host and USER, the
// program file in a folder of the test's own (with or without its help file), the program's
// own RegisterClasses and InitInstance with every message box answered by input, and the
// positions of its windows on the screen, from the layout.
#pragma once

#include "app/frame.h"
#include "app/startup.h"
#include "harness/answer_boxes.h"
#include "harness/editor_start.h"
#include "harness/run_until_idle.h"
#include "image/image.h"
#include "palette/tools.h"
#include "records/layout.h"
#include "records/state.h"
#include "resources/resources.h"
#include "win/host/headless/headless.h"
#include "win/user/window_internal.h"
#include "win/windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>

struct EditorFixture : ::testing::Test {
    std::filesystem::path folder;
    HostDriver driver;  // the host's driver: a test may replace its hooks after Fresh

    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "morvane-editor-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        folder = pattern;
    }
    void TearDown() override
    {
        KernelResetFailures();
        KernelResetAllocationFailures();
        KernelSetVersion(0x0A03);
        Close();
        std::filesystem::remove_all(folder);
    }

    // A fresh host of that screen size and USER, the program file in the folder with or
    // without its help file, and the program-wide records and resources as before WinMain.
    void Fresh(int screenWidth = 1024, int screenHeight = 768, bool withHelp = true)
    {
        StartHeadlessHost(&driver, screenWidth, screenHeight);
        std::ofstream(folder / "morvane") << "";
        if (withHelp)
            std::ofstream(folder / "morvanik.hlp") << "@topic index Help\nText.\n";
        else
            std::filesystem::remove(folder / "morvanik.hlp");
        ResetEditorRun((folder / "morvane").c_str(), folder.c_str());
        AddEditorResources();
    }

    // The steps of WinMain before the window is shown; the boxes shown meanwhile, answered
    // and their texts kept.
    BOOL Begin(std::vector<std::string>* boxes)
    {
        BOOL started = FALSE;
        *boxes = AnswerBoxes([&] { started = BeginEditor(); });
        return started;
    }
    BOOL Launch(std::vector<std::string>* boxes, int screenWidth = 1024, int screenHeight = 768)
    {
        Fresh(screenWidth, screenHeight);
        return Begin(boxes);
    }

    // The steps of WinMain up to the message loop, on a screen of the given size; the window
    // shown normal or maximised, and everything it asked for painted.
    void Start(int showCommand = SW_SHOWNORMAL, int screenWidth = 1024, int screenHeight = 768)
    {
        std::vector<std::string> boxes;
        ASSERT_TRUE(Launch(&boxes, screenWidth, screenHeight));
        ASSERT_TRUE(boxes.empty()) << boxes[0];
        ShowEditor(showCommand);
    }

    void Close() { StopEditor(); }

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
    // How many pixels of a tool button's face on the screen differ from the bitmap given,
    // drawn as it is or inverted (the current tool's).
    static int FaceDifferences(int slot, HBITMAP face, bool inverted)
    {
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(memory, face);
        int wrong = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                COLORREF c = GetPixel(memory, x, y);
                HostPixel want = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
                wrong += FacePixel(slot, x, y) != (inverted ? ~want & 0xFFFFFF : want);
            }
        SelectObject(memory, old);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        return wrong;
    }
    static bool SameCursor(const HostCursor* a, const HostCursor* b)
    {
        return a && b && a->width == b->width && a->height == b->height && a->hotX == b->hotX && a->hotY == b->hotY &&
               a->andMask == b->andMask && a->xorMask == b->xorMask;
    }
};
