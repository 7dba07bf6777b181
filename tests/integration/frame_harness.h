// What the frame's in-process tests share: the editor's fixture (a fresh host, the program
// file with or without its help file, WinMain's steps with every box answered by input),
// with the display driver's pointer refreshes counted.
#pragma once

#include "tests/support/editor_fixture.h"
#include "win/session/session.h"
#include "win/user/window_internal.h"

#include <unistd.h>

namespace frame_test {

namespace fs = std::filesystem;

// The display driver's pointer refreshes, counted.
inline int refreshes = 0;
inline void CountRefresh() { ++refreshes; }

// The editor's own start-up, its pointer refreshes counted.
struct FrameFixture : EditorFixture {
    void Fresh(bool withHelp)
    {
        EditorFixture::Fresh(1024, 768, withHelp);
        driver.RefreshPointer = CountRefresh;
        refreshes = 0;
    }
    BOOL Start(std::vector<std::string>* boxes) { return Begin(boxes); }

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
};

}  // namespace frame_test
