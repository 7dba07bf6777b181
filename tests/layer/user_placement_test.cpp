// Minimising, maximising and restoring by input (the caption's buttons and the window
// manager), the WM_SIZE types they send, and WM_GETMINMAXINFO honoured when sizing.
#include "harness/run_until_idle.h"
#include "win/host/headless/headless.h"
#include "win/session/session.h"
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
    EXPECT_EQ(c.right, 800);  // the frame lies beyond the screen's edges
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
    const HeadlessSurfaceInfo* info = HeadlessSurfaceInfoOf(1);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->minWidth, minTrack.x) << "the window manager is told the limits too";
    EXPECT_EQ(info->minHeight, minTrack.y);
}

TEST_F(UserPlacement, CaptionIsDrawnInTheActiveColoursAndItsTitle)
{
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(HeadlessScreenPixel(r.left + 200, r.top + 6), 0x000080u);    // active caption
    EXPECT_EQ(HeadlessScreenPixel(r.left, r.top), 0x000000u);              // the frame's line
    EXPECT_EQ(HeadlessScreenPixel(r.left + 2, r.top + 100), 0xC0C0C0u);    // the sizing band
    EXPECT_EQ(HeadlessScreenPixel(r.left + 100, r.top + 100), 0xFFFFFFu);  // COLOR_APPWORKSPACE
    EXPECT_EQ(HeadlessSurfaceInfoOf(1)->title, "Placed");
    HWND other = CreateWindow(
        "Placed", "B", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 300, 200, 200, nullptr, nullptr, nullptr, nullptr);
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

TEST_F(UserPlacement, TheSystemMenuOffersWhatTheStateAllows)
{
    // Opened by the keyboard, the menu shows its first item lit, grayed as Restore is: three
    // steps down reach Minimize.
    struct Case {
        std::vector<unsigned> keys;
        bool closed, minimized;
    } cases[] = {{{VK_ESCAPE}, false, false}, {{'N'}, false, true}, {{'C'}, true, false},
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, false, true}, {{VK_RETURN, VK_ESCAPE}, false, false}};
    for (const Case& c : cases) {
        SetUp();
        HeadlessPressKey(VK_SPACE, HostAlt);
        for (unsigned key : c.keys) HeadlessPressKey(key);
        ASSERT_TRUE(HeadlessRunUntilIdle());
        EXPECT_EQ(!IsWindow(w), c.closed) << c.keys[0] << " " << c.keys.size();
        EXPECT_EQ(IsWindow(w) && IsIconic(w), c.minimized) << c.keys[0] << " " << c.keys.size();
    }
}

TEST_F(UserPlacement, ADoubleClickOnTheSystemBoxCloses)
{
    RECT r;
    GetWindowRect(w, &r);
    HeadlessDoubleClick(r.left + 4 + 9, r.top + 4 + 9);
    ASSERT_TRUE(HeadlessRunUntilIdle());
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(UserPlacement, DraggingTheFrameSizesWithinTheTrackingLimitsAndTheCaptionMoves)
{
    // The window is at (20, 10), 400 x 350.
    struct Case {
        POINT from, to;
        RECT want;
    } cases[] = {
        {{20 + 399, 10 + 349}, {20 + 500, 10 + 400}, {20, 10, 20 + 501, 10 + 401}},  // bottom-right corner
        {{20 + 399, 10 + 349}, {30, 20}, {20, 10, 20 + 300, 10 + 180}},              // no smaller than the minimum
        {{20 + 1, 10 + 200}, {20 - 50, 10 + 200}, {-31, 10, 420, 360}},              // the left edge
        {{20 + 200, 10 + 10}, {20 + 230, 10 + 50}, {50, 50, 450, 400}},              // the caption moves it
    };
    for (const Case& c : cases) {
        SetUp();
        HeadlessMoveMouse(c.from.x, c.from.y);
        HeadlessPressButton();
        HeadlessMoveMouse(c.to.x, c.to.y);
        HeadlessReleaseButton();
        ASSERT_TRUE(HeadlessRunUntilIdle());
        RECT r;
        GetWindowRect(w, &r);
        EXPECT_TRUE(EqualRect(&r, &c.want)) << "from " << c.from.x << "," << c.from.y << ": " << r.left << "," << r.top
                                            << "," << r.right << "," << r.bottom;
    }
}

TEST_F(UserPlacement, EscapeCancelsADrag)
{
    for (bool focused : {true, false}) {
        SetUp();
        if (!focused) SetFocus(nullptr);  // Escape comes as a system key then
        HeadlessMoveMouse(20 + 200, 10 + 10);
        HeadlessPressButton();
        HeadlessMoveMouse(300, 300);
        HeadlessPressKey(VK_ESCAPE);
        HeadlessReleaseButton();
        ASSERT_TRUE(HeadlessRunUntilIdle());
        RECT r;
        GetWindowRect(w, &r);
        EXPECT_EQ(r.left, 20) << focused;
        EXPECT_EQ(r.top, 10) << focused;
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

// While the caption is dragged the program waits in its tracking loop: the host's idle hook
// looks at the screen then, along the left edge of where the window would go, and lets go.
std::vector<HostPixel> frameEdge;
void LookAtFrameThenRelease()
{
    frameEdge.clear();
    for (int x = 50; x < 56; ++x) frameEdge.push_back(HeadlessScreenPixel(x, 200));
    HeadlessSetIdleHook(nullptr);
    HeadlessReleaseButton();
}

TEST_F(UserPlacement, ADragShowsAHalftoneFrameWhereTheWindowGoesUntilReleased)
{
    HeadlessMoveMouse(20 + 200, 10 + 10);
    HeadlessPressButton();
    HeadlessMoveMouse(20 + 230, 10 + 50);  // the window would go to (50, 50)
    HeadlessSetIdleHook(LookAtFrameThenRelease);
    ASSERT_TRUE(HeadlessRunUntilIdle());
    const HostPixel black = 0x000000, white = 0xFFFFFF;
    std::vector<HostPixel> halftone{black, white, black, white};  // four pixels, the frame's width
    ASSERT_EQ(frameEdge.size(), 6u);
    EXPECT_EQ(std::vector<HostPixel>(frameEdge.begin(), frameEdge.begin() + 4), halftone);
    EXPECT_EQ(frameEdge[4], frameEdge[5]) << "the frame is no wider than the window's: the window shows beside it";
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 50);
    // Gone with the release: the window's own frame shows there now.
    HostPixel frameColour = HeadlessScreenPixel(51, 200);
    EXPECT_EQ(HeadlessScreenPixel(52, 200), frameColour);
}

// While the box is held, the program waits in its tracking loop: the host's idle hook looks
// at the screen then, as a person would, and lets go.
HostPixel heldPixel = 0;
POINT heldAt{};
void LookThenRelease()
{
    heldPixel = HeadlessScreenPixel(heldAt.x, heldAt.y);
    HeadlessSetIdleHook(nullptr);
    HeadlessReleaseButton();
}

TEST_F(UserPlacement, ABoxActsOnlyWhenReleasedOverIt)
{
    RECT r;
    GetWindowRect(w, &r);
    POINT box{r.right - 4 - 9, r.top + 4 + 9};
    HeadlessMoveMouse(box.x, box.y);
    HeadlessPressButton();
    HeadlessMoveMouse(box.x - 100, box.y + 100);  // slides off: the box comes back up
    HeadlessReleaseButton();
    ASSERT_TRUE(HeadlessRunUntilIdle());
    EXPECT_FALSE(IsZoomed(w));
    EXPECT_EQ(GetCapture(), nullptr);
    heldAt = {box.x, r.top + 4};  // the box's top edge: the shadow when pressed, white when up
    EXPECT_EQ(HeadlessScreenPixel(heldAt.x, heldAt.y), 0xFFFFFFu);
    HeadlessSetIdleHook(LookThenRelease);
    HeadlessMoveMouse(box.x, box.y);  // soon after the first press: a double click, a press all the same
    HeadlessPressButton();
    ASSERT_TRUE(HeadlessRunUntilIdle());
    EXPECT_EQ(heldPixel, 0x808080u);
    EXPECT_TRUE(IsZoomed(w));
}

}  // namespace
