// Running the program's queue dry, for tests, benchmarks and fuzz targets that drive the
// headless host in process, as a message loop would.
#pragma once

#include "win/windows.h"

// Dispatches every message the program's queue holds or makes from input, paints
// included, until none is left; false when WM_QUIT came (it is posted again) or the queue
// never ran dry.
inline bool HeadlessRunUntilIdle()
{
    constexpr int kMostMessages = 100000;  // a queue that never runs dry is a fault to report
    MSG m;
    for (int i = 0; i < kMostMessages; ++i) {
        if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) return true;
        if (m.message == WM_QUIT) {
            PostQuitMessage((int)m.wParam);
            return false;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return false;
}
