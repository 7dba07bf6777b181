// Running the program's queue dry, for tests that drive the headless host in process, as
// a message loop would.
#include "win/session/session.h"
#include "win/user/user.h"

bool HeadlessRunUntilIdle()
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
