// The frames: system metrics follow what the host says its frames are; a window that the
// host frames itself (a window manager's extents) keeps only the menu bar and the client
// area inside them, in a framebuffer of that size.
#include "harness/run_until_idle.h"
#include "win/host/headless/headless.h"
#include "win/session/session.h"
#include "win/user/window_internal.h"

#include <gtest/gtest.h>

namespace {

class UserFrames : public testing::Test {
protected:
    void TearDown() override { UserReset(); }
};

TEST_F(UserFrames, MetricsFollowTheHostsFramesAndScreen)
{
    struct Case {
        int border, frame, caption, menu, width, height;
    } cases[] = {{1, 4, 20, 18, 640, 480}, {2, 6, 24, 20, 1024, 768}};
    for (const Case& c : cases) {
        UserReset();
        HeadlessOptions o;
        o.border = c.border;
        o.frame = c.frame;
        o.caption = c.caption;
        o.menu = c.menu;
        o.screenWidth = c.width;
        o.screenHeight = c.height;
        HeadlessStart(o);
        EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), c.border);
        EXPECT_EQ(GetSystemMetrics(SM_CYBORDER), c.border);
        EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), c.frame);
        EXPECT_EQ(GetSystemMetrics(SM_CYFRAME), c.frame);
        EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), c.caption);
        EXPECT_EQ(GetSystemMetrics(SM_CYMENU), c.menu);
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.width);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), c.height);
        RECT r{0, 0, 100, 100};
        AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, TRUE);
        EXPECT_EQ(r.left, -c.frame);
        EXPECT_EQ(r.top, -c.frame - c.caption - c.menu);
        EXPECT_EQ(r.bottom, 100 + c.frame);
    }
    EXPECT_EQ(GetSystemMetrics(9999), 0);
    EXPECT_EQ(GetSysColor(COLOR_APPWORKSPACE), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(0, 0, 128));
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(COLOR_ENDCOLORS + 1), 0u);
}

// The headless host with a window manager's frame around every surface.
HostRect FramedExtents(HostSurface) { return {3, 22, 3, 5}; }

TEST_F(UserFrames, AHostFramedWindowKeepsTheMenuBarAndClientInsideTheExtents)
{
    static HostDriver framed;
    framed = *HeadlessStart();
    framed.FrameExtents = FramedExtents;
    SetHost(&framed);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Framed";
    wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_WINDOW + 1);
    ASSERT_TRUE(RegisterClass(&wc));
    HMENU menu = CreateMenu();
    AppendMenu(menu, MF_STRING, 1, "&File");
    HWND w = CreateWindow(
        "Framed", "F", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 40, 400, 350, nullptr, menu, nullptr, nullptr);
    ASSERT_TRUE(HeadlessRunUntilIdle());
    int bar = GetSystemMetrics(SM_CYMENU);
    RECT c;
    GetClientRect(w, &c);
    EXPECT_EQ(c.right, 400 - 3 - 3);
    EXPECT_EQ(c.bottom, 350 - 22 - 5 - bar);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    EXPECT_EQ(origin.x, 50 + 3);
    EXPECT_EQ(origin.y, 40 + 22 + bar);
    Window* record = WindowFromHandle(w);
    ASSERT_TRUE(record && record->framebuffer);
    EXPECT_EQ(record->framebuffer->width, 400 - 6);
    EXPECT_EQ(record->framebuffer->height, 350 - 27);
    // The framebuffer holds the menu bar at its top and the client below: no caption of ours.
    EXPECT_EQ(record->framebuffer->pixels[(size_t)(bar + 5) * record->framebuffer->width + 10], 0xFFFFFFu);
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(50 + 10, 40 + 22 + 2)), HTMENU);
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(50 + 10, 40 + 22 + bar + 2)), HTCLIENT);
}

}  // namespace
