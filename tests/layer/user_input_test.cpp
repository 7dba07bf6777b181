// Input routing driven by the headless host's mouse and keyboard: the window under the
// pointer, WM_SETCURSOR before each move, capture in the capturing window's coordinates,
// double clicks, keyboard focus and keys, activation, disabled owners.
#include "harness/run_until_idle.h"
#include "win/host/headless/headless.h"
#include "win/session/session.h"
#include "win/user/core_state.h"
#include "win/user/window_internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LONG time;  // GetMessageTime while it was handled
};
std::vector<Seen> log;

LRESULT CALLBACK LogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETCURSOR:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSCHAR:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ACTIVATE:
    case WM_SIZE:
    case WM_NCLBUTTONDOWN: log.push_back({hwnd, message, wParam, lParam, GetMessageTime()});
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

std::vector<Seen> Of(UINT message)
{
    std::vector<Seen> out;
    for (const Seen& s : log)
        if (s.message == message) out.push_back(s);
    return out;
}

class UserInput : public testing::Test {
protected:
    HWND main = nullptr, child = nullptr;

    void SetUp() override
    {
        UserReset();
        HeadlessOptions o;
        o.screenWidth = 640;
        o.screenHeight = 480;
        HeadlessStart(o);
        log.clear();
        Register("Log", 0);
        Register("LogDbl", CS_DBLCLKS);
        // The main window's client area starts at (100 + 4, 50 + 4 + 20) on the screen.
        main = CreateWindow(
            "Log", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 300, 200, nullptr, nullptr, nullptr, nullptr);
        child = CreateWindow("LogDbl", "", WS_CHILD | WS_VISIBLE, 20, 30, 50, 40, main, (HMENU)7, nullptr, nullptr);
        ASSERT_TRUE(HeadlessRunUntilIdle());
        log.clear();
    }
    void TearDown() override { UserReset(); }

    static void Register(const char* name, UINT style)
    {
        WNDCLASS wc{};
        wc.style = style;
        wc.lpfnWndProc = LogProc;
        wc.lpszClassName = name;
        wc.hCursor = SystemCursor(IDC_CROSS);
        wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_WINDOW + 1);
        ASSERT_TRUE(RegisterClass(&wc));
    }
    static void Run() { ASSERT_TRUE(HeadlessRunUntilIdle()); }
};

constexpr int kClientX = 104, kClientY = 74;

TEST_F(UserInput, MouseGoesToTheWindowUnderThePointerInClientCoordinates)
{
    HeadlessClick(kClientX + 25, kClientY + 35);
    Run();
    auto downs = Of(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, child);
    EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 5);
    EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 5);
    EXPECT_EQ(downs[0].wParam, (WPARAM)MK_LBUTTON);
    ASSERT_EQ(Of(WM_LBUTTONUP).size(), 1u);
    EXPECT_EQ(Of(WM_LBUTTONUP)[0].wParam, 0u);
}

TEST_F(UserInput, SetCursorComesBeforeEveryMoveAndShowsTheClassCursor)
{
    HeadlessMoveMouse(kClientX + 25, kClientY + 35);
    Run();
    HeadlessMoveMouse(kClientX + 26, kClientY + 35);
    Run();
    std::vector<UINT> order;
    for (const Seen& s : log)
        if (s.hwnd == child) order.push_back(s.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEMOVE, WM_SETCURSOR, WM_MOUSEMOVE}));
    Seen sc = Of(WM_SETCURSOR)[0];
    EXPECT_EQ(LOWORD(sc.lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(sc.lParam), WM_MOUSEMOVE);
    ASSERT_TRUE(HeadlessCursor());
    EXPECT_EQ(HeadlessCursor(), CursorPlanes(SystemCursor(IDC_CROSS)));
}

TEST_F(UserInput, CaptureGetsEveryMouseMessageWithSignedCoordinatesOutsideIt)
{
    HeadlessMoveMouse(kClientX + 25, kClientY + 35);
    HeadlessPressButton();
    Run();
    SetCapture(child);
    log.clear();
    // Far to the left of and above the child, over the main window's frame, then the desktop.
    HeadlessMoveMouse(kClientX - 10, kClientY - 40);
    Run();
    HeadlessMoveMouse(20, 10);
    HeadlessReleaseButton();
    Run();
    auto moves = Of(WM_MOUSEMOVE);
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(moves[0].hwnd, child);
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), -30);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lParam), -70);
    EXPECT_EQ(moves[0].wParam, (WPARAM)MK_LBUTTON);
    auto ups = Of(WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].hwnd, child);
    EXPECT_EQ(GET_X_LPARAM(ups[0].lParam), 20 - (kClientX + 20));
    EXPECT_TRUE(Of(WM_SETCURSOR).empty());  // the capture sets its own cursor
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(UserInput, DoubleClicksOnlyForClassesThatAskAndOnlyWhenQuickAndClose)
{
    struct Case {
        int x, y;
        uint32_t pause;
        int dx, dy;  // where the second press lies from the first
        UINT second;
    } cases[] = {
        {kClientX + 25, kClientY + 35, 0, 0, 0, WM_LBUTTONDBLCLK},  // the child has CS_DBLCLKS
        {kClientX + 25, kClientY + 35, 450, 0, 0, WM_LBUTTONDBLCLK},
        {kClientX + 25, kClientY + 35, 600, 0, 0, WM_LBUTTONDOWN},   // too slow
        {kClientX + 25, kClientY + 35, 0, 2, -2, WM_LBUTTONDBLCLK},  // inside the 4 x 4 rectangle
        {kClientX + 25, kClientY + 35, 0, 3, 0, WM_LBUTTONDOWN},
        {kClientX + 25, kClientY + 35, 0, 0, -3, WM_LBUTTONDOWN},
        {kClientX + 150, kClientY + 100, 0, 0, 0, WM_LBUTTONDOWN},  // the main window does not ask
    };
    for (const Case& c : cases) {
        HeadlessAdvanceClock(1000);
        log.clear();
        HeadlessClick(c.x, c.y);
        HeadlessAdvanceClock(c.pause);
        HeadlessClick(c.x + c.dx, c.y + c.dy);
        Run();  // both clicks are read at once, after the pause
        std::vector<UINT> presses;
        for (const Seen& s : log)
            if (s.message == WM_LBUTTONDOWN || s.message == WM_LBUTTONDBLCLK) presses.push_back(s.message);
        EXPECT_EQ(presses, (std::vector<UINT>{WM_LBUTTONDOWN, c.second}))
            << c.x << " pause " << c.pause << " dx " << c.dx;
    }
}

// Input read long after it was made (a program that stalled) keeps the time it was made at.
TEST_F(UserInput, GetMessageTimeIsWhenTheInputWasMade)
{
    HeadlessMoveMouse(kClientX + 150, kClientY + 100);
    Run();
    log.clear();
    uint32_t first = GetTickCount();
    HeadlessPressButton(HostLeft);
    HeadlessReleaseButton(HostLeft);
    HeadlessAdvanceClock(700);
    uint32_t second = GetTickCount();
    HeadlessPressButton(HostLeft);
    HeadlessReleaseButton(HostLeft);
    HeadlessAdvanceClock(5000);  // read only now
    Run();
    auto downs = Of(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 2u);  // and 700 ms apart is no double click
    EXPECT_EQ((uint32_t)downs[0].time, first);
    EXPECT_EQ((uint32_t)downs[1].time, second);
}

TEST_F(UserInput, SwappedButtonsMakeTheRightOnePrimary)
{
    EXPECT_FALSE(SwapMouseButton(TRUE));
    EXPECT_TRUE(GetSystemMetrics(SM_SWAPBUTTON));
    log.clear();
    HeadlessMoveMouse(kClientX + 150, kClientY + 100);
    HeadlessPressButton(HostLeft);
    Run();
    EXPECT_TRUE(GetKeyState(VK_RBUTTON) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_LBUTTON) & 0x8000);
    HeadlessReleaseButton(HostLeft);
    HeadlessClick(kClientX + 150, kClientY + 100, HostRight);
    Run();
    std::vector<UINT> buttons;
    for (const Seen& s : log)
        if (s.message != WM_SETCURSOR && s.message != WM_MOUSEMOVE) buttons.push_back(s.message);
    EXPECT_EQ(buttons, (std::vector<UINT>{WM_RBUTTONDOWN, WM_RBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    ASSERT_FALSE(Of(WM_RBUTTONDOWN).empty());
    EXPECT_EQ(Of(WM_RBUTTONDOWN)[0].wParam & (MK_LBUTTON | MK_RBUTTON), (WPARAM)MK_RBUTTON);
    EXPECT_TRUE(SwapMouseButton(FALSE));
    log.clear();
    HeadlessClick(kClientX + 150, kClientY + 100, HostLeft);
    Run();
    EXPECT_EQ(Of(WM_LBUTTONDOWN).size(), 1u);
}

TEST_F(UserInput, ClipCursorHoldsThePointerInsideUntilFreed)
{
    RECT clip{200, 100, 260, 140};
    HeadlessMoveMouse(10, 10);
    Run();
    ClipCursor(&clip);  // the pointer moves in at once
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 200);
    EXPECT_EQ(p.y, 100);
    struct Case {
        int x, y, seenX, seenY;
    } cases[] = {{230, 120, 230, 120}, {500, 120, 259, 120}, {230, 400, 230, 139}, {0, 0, 200, 100}};
    for (const Case& c : cases) {
        HeadlessMoveMouse(c.x, c.y);
        Run();
        GetCursorPos(&p);
        EXPECT_EQ(p.x, c.seenX) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.seenY) << c.x << "," << c.y;
    }
    SetCursorPos(600, 10);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 259);
    EXPECT_EQ(p.y, 100);
    ClipCursor(nullptr);
    HeadlessMoveMouse(600, 10);
    Run();
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 600);
}

TEST_F(UserInput, KeysGoToTheFocusAndTranslateToCharacters)
{
    SetFocus(child);
    EXPECT_EQ(GetFocus(), child);
    log.clear();
    HeadlessPressKey('A', HostShift);
    Run();
    std::vector<Seen> keys;
    for (const Seen& s : log)
        if (s.message == WM_KEYDOWN || s.message == WM_CHAR || s.message == WM_KEYUP) keys.push_back(s);
    // Shift down, A down, 'A', A up, Shift up.
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[1].wParam, (WPARAM)'A');
    EXPECT_EQ(keys[2].message, (UINT)WM_CHAR);
    EXPECT_EQ(keys[2].wParam, (WPARAM)'A');
    for (const Seen& k : keys) EXPECT_EQ(k.hwnd, child);
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
}

// Where LPARAM is 32 bits wide (the web page) a key's character cannot ride above them:
// a Windows-1252 one goes in the scan-code bits, any other is kept aside by slot, and the
// last 256 typed are all still there.
TEST(UserKeyCharacters, EveryCharacterSurvivesA32BitKeyMessage)
{
    TypedChars typed;
    for (char32_t ch : {U'A', U'\r', U'\u00e9', U'\u20ac', U'\u0436', U'\u4e2d', U'\U0001F600'}) {
        int32_t lParam = 1 | KeyCharBitsOf<int32_t>(ch, typed);
        EXPECT_EQ(KeyCharOfBits<int32_t>(lParam, typed), ch) << (unsigned)ch;
        EXPECT_EQ(lParam & 0xffff, 1) << "the repeat count stays";
        EXPECT_EQ(KeyCharOfBits<int64_t>(1 | KeyCharBitsOf<int64_t>(ch, typed), typed), ch) << (unsigned)ch;
    }
    EXPECT_EQ(KeyCharOfBits<int32_t>(1 | KeyCharBitsOf<int32_t>(0, typed), typed), 0u);
    std::vector<int32_t> keys;
    for (char32_t ch = 0x4e00; ch < 0x4e00 + 300; ++ch) keys.push_back(1 | KeyCharBitsOf<int32_t>(ch, typed));
    for (size_t i = keys.size() - 256; i < keys.size(); ++i)
        EXPECT_EQ(KeyCharOfBits<int32_t>(keys[i], typed), (char32_t)(0x4e00 + i));
}

TEST_F(UserInput, AltAndF10AreSystemKeys)
{
    SetFocus(child);
    log.clear();
    HeadlessPressKey('F', HostAlt);
    HeadlessPressKey(VK_F10);
    Run();
    auto sys = Of(WM_SYSKEYDOWN);
    ASSERT_EQ(sys.size(), 3u);  // Alt, F with Alt, F10
    EXPECT_EQ(sys[1].wParam, (WPARAM)'F');
    EXPECT_TRUE((DWORD)sys[1].lParam & (1u << 29));
    EXPECT_EQ(sys[2].wParam, (WPARAM)VK_F10);
    ASSERT_EQ(Of(WM_SYSCHAR).size(), 1u);
    EXPECT_EQ(Of(WM_SYSCHAR)[0].wParam, (WPARAM)'f');
    EXPECT_TRUE(Of(WM_CHAR).empty());
}

TEST_F(UserInput, FocusMovesWithKillAndSetFocus)
{
    SetFocus(main);
    log.clear();
    EXPECT_EQ(SetFocus(child), main);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].message, (UINT)WM_KILLFOCUS);
    EXPECT_EQ(log[0].hwnd, main);
    EXPECT_EQ(log[1].message, (UINT)WM_SETFOCUS);
    EXPECT_EQ(log[1].hwnd, child);
    // Destroying the focus gives it to the parent.
    DestroyWindow(child);
    EXPECT_EQ(GetFocus(), main);
}

TEST_F(UserInput, ClickingAnotherTopLevelActivatesIt)
{
    HWND other = CreateWindow(
        "Log", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 450, 300, 150, 100, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(main, SW_SHOW);
    Run();
    ASSERT_EQ(GetActiveWindow(), main);
    log.clear();
    HeadlessClick(500, 350);
    Run();
    EXPECT_EQ(GetActiveWindow(), other);
    auto acts = Of(WM_ACTIVATE);
    ASSERT_EQ(acts.size(), 2u);
    EXPECT_EQ(acts[0].hwnd, main);
    EXPECT_EQ(acts[0].wParam, (WPARAM)WA_INACTIVE);
    EXPECT_EQ(acts[1].hwnd, other);
    EXPECT_EQ(acts[1].wParam, (WPARAM)WA_CLICKACTIVE);
    EXPECT_EQ(Of(WM_LBUTTONDOWN).size(), 1u);  // the click itself still arrives
}

TEST_F(UserInput, ADisabledOwnerGetsNoInputAndBringsUpItsPopup)
{
    HWND popup = CreateWindow(
        "Log", "Modal", WS_POPUP | WS_CAPTION | WS_VISIBLE, 450, 300, 150, 100, main, nullptr, nullptr, nullptr);
    EnableWindow(main, FALSE);
    ActivateWindow(popup, WA_ACTIVE);
    Run();
    log.clear();
    unsigned beeps = UserBeepCount();
    HeadlessClick(kClientX + 150, kClientY + 100);
    HeadlessPressKey('X');
    Run();
    // The disabled window hears only WM_SETCURSOR, with HTERROR.
    for (const Seen& s : log) {
        if (s.hwnd != main) continue;
        EXPECT_EQ(s.message, (UINT)WM_SETCURSOR);
        EXPECT_EQ((SHORT)LOWORD(s.lParam), HTERROR);
    }
    EXPECT_TRUE(Of(WM_LBUTTONDOWN).empty());
    EXPECT_GT(UserBeepCount(), beeps);
    EXPECT_EQ(GetActiveWindow(), popup);
    EnableWindow(main, TRUE);
    HeadlessClick(kClientX + 150, kClientY + 100);
    Run();
    EXPECT_EQ(Of(WM_LBUTTONDOWN).size(), 1u);
}

TEST_F(UserInput, DisabledChildsClicksGoToItsParent)
{
    EnableWindow(child, FALSE);
    HeadlessClick(kClientX + 25, kClientY + 35);
    Run();
    auto downs = Of(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, main);
    EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 25);
}

TEST_F(UserInput, SetCursorPosIsReportedAsAMove)
{
    SetCapture(main);
    SetCursorPos(kClientX + 3, kClientY + 4);
    Run();
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, kClientX + 3);
    auto moves = Of(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 3);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lParam), 4);
    EXPECT_EQ(HeadlessGrab(), HeadlessSurfaceInfoOf(1) ? 1u : 0u);
}

TEST_F(UserInput, MovesQueuedTogetherFoldIntoTheLast)
{
    HeadlessMoveMouse(kClientX + 21, kClientY + 31);
    HeadlessMoveMouse(kClientX + 22, kClientY + 32);
    HeadlessMoveMouse(kClientX + 23, kClientY + 33);
    HeadlessPressButton();
    HeadlessMoveMouse(kClientX + 24, kClientY + 34);
    Run();
    auto moves = Of(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 2u);  // one before the press, one after it
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 3);
    EXPECT_EQ(GET_X_LPARAM(moves[1].lParam), 4);
    auto cursors = Of(WM_SETCURSOR);
    long toChild = std::count_if(cursors.begin(), cursors.end(), [&](const Seen& c) { return c.hwnd == child; });
    EXPECT_EQ(toChild, 3);  // before each move and the press; the parent is asked first each time
    EXPECT_EQ(cursors.size(), 6u);
}

TEST_F(UserInput, NonClientHitCodesFollowTheFrame)
{
    struct Case {
        int x, y, hit;
        // clang-format off
    } cases[] = {
        {kClientX + 150, kClientY + 100, HTCLIENT}, {100 + 10, 50 + 12, HTSYSMENU},
        {100 + 150, 50 + 12, HTCAPTION},            {100 + 300 - 10, 50 + 12, HTMAXBUTTON},
        {100 + 300 - 30, 50 + 12, HTMINBUTTON},     {100 + 1, 50 + 100, HTLEFT},
        {100 + 150, 50 + 200 - 2, HTBOTTOM},         {100 + 1, 50 + 1, HTTOPLEFT},
        {100 + 299, 50 + 199, HTBOTTOMRIGHT},        {99, 50, HTNOWHERE},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ((int)SendMessage(main, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit) << c.x << "," << c.y;
}

TEST_F(UserInput, CursorsFromPlanesAndShowCursorReachTheHost)
{
    // 16 x 16: a white pixel at (0, 0), an inverting one at (15, 1), the screen elsewhere.
    BYTE andPlane[32], xorPlane[32];
    std::fill(std::begin(andPlane), std::end(andPlane), 0xFF);
    std::fill(std::begin(xorPlane), std::end(xorPlane), 0x00);
    andPlane[0] = 0x7F;
    xorPlane[0] = 0x80;
    xorPlane[3] = 0x01;
    HCURSOR c = CreateCursor(nullptr, 3, 4, 16, 16, andPlane, xorPlane);
    ASSERT_TRUE(c);
    SetCursor(c);
    const HostCursor* shown = HeadlessCursor();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->hotX, 3);
    EXPECT_EQ(shown->andMask[0], 0);
    EXPECT_EQ(shown->xorMask[0], 1);
    EXPECT_EQ(shown->andMask[16 + 15], 1);
    EXPECT_EQ(shown->xorMask[16 + 15], 1);
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(HeadlessCursor(), nullptr);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(HeadlessCursor(), shown);
    SetCursor(nullptr);
    EXPECT_EQ(HeadlessCursor(), nullptr);  // no cursor hides the pointer
    EXPECT_TRUE(DestroyCursor(c));
    EXPECT_FALSE(DestroyCursor(c));
    EXPECT_EQ(CreateCursor(nullptr, 0, 0, 0, 16, andPlane, xorPlane), nullptr);
    for (LPCSTR id : {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZE, IDC_ICON, IDC_SIZENWSE,
             IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS, IDC_HAND}) {
        HCURSOR s = SystemCursor(id);
        ASSERT_TRUE(s);
        EXPECT_EQ(SystemCursor(id), s);  // made once
        EXPECT_EQ(CursorPlanes(s)->width, 32);
    }
    EXPECT_EQ(SystemCursor(MAKEINTRESOURCE(1)), nullptr);
}

TEST_F(UserInput, AnOwnedWindowStaysAboveItsOwnerWhenTheOwnerIsActivated)
{
    HWND tool = CreateWindow(
        "Log", "Tool", WS_POPUP | WS_CAPTION | WS_VISIBLE, 150, 100, 100, 80, main, nullptr, nullptr, nullptr);
    Run();
    ASSERT_EQ(GetActiveWindow(), tool);
    HeadlessClick(kClientX + 250, kClientY + 150);  // on the owner, away from the tool window
    Run();
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(WindowFromPoint({160, 150}), tool);
    EXPECT_EQ(HeadlessScreenPixel(150, 140), 0x000000u);  // the tool's frame shows over the owner's white
}

}  // namespace
