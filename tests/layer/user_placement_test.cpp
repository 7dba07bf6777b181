// Minimising, maximising and restoring by input (the caption's buttons and the window
// manager), the WM_SIZE types they send, and WM_GETMINMAXINFO honoured when sizing.
#include "win/host/headless/headless.h"
#include "win/user/window_internal.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::pair<WPARAM, LPARAM>> sizes;
POINT minTrack{300, 180};

LRESULT CALLBACK PlacedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE) sizes.push_back({wParam, lParam});
    if (message == WM_GETMINMAXINFO) {
        ((MINMAXINFO*)lParam)->ptMinTrackSize = minTrack;
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class UserPlacement : public testing::Test {
protected:
    HWND w = nullptr;
    void SetUp() override
    {
        UserReset();
        HeadlessOptions o;
        o.screenWidth = 800;
        o.screenHeight = 600;
        HeadlessStart(o);
        WNDCLASS wc{};
        wc.lpfnWndProc = PlacedProc;
        wc.lpszClassName = "Placed";
        wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_APPWORKSPACE + 1);
        ASSERT_TRUE(RegisterClass(&wc));
        w = CreateWindow("Placed", "Placed", WS_OVERLAPPEDWINDOW, 20, 10, 400, 350, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(w, SW_SHOWNORMAL);
        ASSERT_TRUE(HeadlessRunUntilIdle());
        sizes.clear();
    }
    void TearDown() override { UserReset(); }
    // The caption's boxes: maximise at the right end, minimise left of it.
    void ClickBox(int fromRight)
    {
        RECT r;
        GetWindowRect(w, &r);
        HeadlessClick(r.right - 4 - 19 * fromRight - 9 - fromRight, r.top + 4 + 9);
        ASSERT_TRUE(HeadlessRunUntilIdle());
    }
};

TEST_F(UserPlacement, CaptionButtonsMinimiseMaximiseAndTheWindowManagerRestores)
{
    ClickBox(0);
    EXPECT_TRUE(IsZoomed(w));
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().first, (WPARAM)SIZE_MAXIMIZED);
    RECT c;
    GetClientRect(w, &c);
    EXPECT_EQ(c.right, 800);                       // the frame lies beyond the screen's edges
    EXPECT_EQ(c.bottom, 600 - 20);
    EXPECT_EQ(HeadlessSurfaceInfoOf(1)->state, HostShowState::Maximized);

    ClickBox(0);  // the same box now restores
    EXPECT_FALSE(IsZoomed(w));
    EXPECT_EQ(sizes.back().first, (WPARAM)SIZE_RESTORED);
    EXPECT_EQ(LOWORD(sizes.back().second), 392);

    ClickBox(1);
    EXPECT_TRUE(IsIconic(w));
    EXPECT_EQ(sizes.back().first, (WPARAM)SIZE_MINIMIZED);
    EXPECT_EQ(HeadlessSurfaceInfoOf(1)->state, HostShowState::Minimized);

    HeadlessRequestState(1, HostShowState::Normal);
    ASSERT_TRUE(HeadlessRunUntilIdle());
    EXPECT_FALSE(IsIconic(w));
    EXPECT_EQ(sizes.back().first, (WPARAM)SIZE_RESTORED);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.right - r.left, 400);
}

TEST_F(UserPlacement, MoveWindowWhileMaximisedSetsWhereItRestoresTo)
{
    ShowWindow(w, SW_SHOWMAXIMIZED);
    MoveWindow(w, 30, 40, 500, 400, TRUE);
    EXPECT_TRUE(IsZoomed(w));
    ShowWindow(w, SW_RESTORE);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.bottom - r.top, 400);
}

TEST_F(UserPlacement, TheWindowManagerCannotSizeBelowTheMinimumTrackingSize)
{
    struct Case {
        int cx, cy, wantX, wantY;
    } cases[] = {{200, 100, 300, 180}, {350, 250, 350, 250}, {310, 170, 310, 180}};
    for (const Case& c : cases) {
        HeadlessRequestMove(1, {20, 10, 20 + c.cx, 10 + c.cy});
        ASSERT_TRUE(HeadlessRunUntilIdle());
        RECT r;
        GetWindowRect(w, &r);
        EXPECT_EQ(r.right - r.left, c.wantX) << c.cx << "x" << c.cy;
        EXPECT_EQ(r.bottom - r.top, c.wantY) << c.cx << "x" << c.cy;
    }
}

TEST_F(UserPlacement, CaptionIsDrawnInTheActiveColoursAndItsTitle)
{
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(HeadlessScreenPixel(r.left + 200, r.top + 6), 0x000080u);  // active caption
    EXPECT_EQ(HeadlessScreenPixel(r.left, r.top), 0x000000u);            // the frame's line
    EXPECT_EQ(HeadlessScreenPixel(r.left + 2, r.top + 100), 0xC0C0C0u);  // the sizing band
    EXPECT_EQ(HeadlessScreenPixel(r.left + 100, r.top + 100), 0xFFFFFFu);  // COLOR_APPWORKSPACE
    EXPECT_EQ(HeadlessSurfaceInfoOf(1)->title, "Placed");
    HWND other = CreateWindow("Placed", "B", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 300, 200, 200, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_TRUE(HeadlessRunUntilIdle());
    EXPECT_EQ(GetActiveWindow(), other);
    EXPECT_EQ(HeadlessScreenPixel(r.left + 200, r.top + 6), 0xFFFFFFu);  // inactive caption
}

TEST_F(UserPlacement, SystemColourChangeReachesTopLevelsAndRepaintsTheFrame)
{
    int index = COLOR_ACTIVECAPTION;
    COLORREF green = RGB(0, 128, 0);
    SetSysColors(1, &index, &green);
    ASSERT_TRUE(HeadlessRunUntilIdle());
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), green);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(HeadlessScreenPixel(r.left + 200, r.top + 6), 0x008000u);
}

}  // namespace
