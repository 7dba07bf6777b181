// Window procedures and words: subclassing through GWL_WNDPROC and CallWindowProc, class and
// window words, timers, the keyboard's way into the menu bar, and contexts that outlive
// their window.
#include "harness/run_until_idle.h"
#include "win/gdi/gdi.h"
#include "win/host/headless/headless.h"
#include "win/session/session.h"
#include "win/user/window_internal.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// These tests drive window procedures, class and window words, timers, the keyboard's way to the
// menu, and a context kept past its window. BaseProc logs three kinds of message in calls, and
// each test queues input or moves the clock, runs the program until idle, then compares that log.
// SubclassProc and TakesAltXProc stand in front of BaseProc and chain to it through baseToken,
// which a test must fill before installing either of them. The fixture resets the user state and
// empties the log for each test, but does not touch baseToken.
std::vector<std::pair<UINT, WPARAM>> calls;

LRESULT CALLBACK BaseProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER || message == WM_TIMER || message == WM_SYSCOMMAND) calls.push_back({message, wParam});
    if (message == WM_USER) return 10;
    if (message == WM_SYSCOMMAND) {
        // The entry pushed just above gets the low byte of lParam in bits 16 to 23, so one WPARAM
        // holds both command and character: SC_KEYMENU with 'f' (0x66) becomes 0x66F100. Returning
        // 0 keeps the command from DefWindowProc, so no menu loop starts.
        calls.back().second = wParam | ((WPARAM)(BYTE)lParam << 16);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The GWL_WNDPROC value of the window under test, read before a new procedure replaces it.
LONG baseToken = 0;
LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Adding 1 to the chained answer shows that both procedures ran: BaseProc's 10 comes back as
    // 11.
    if (message == WM_USER) return 1 + CallWindowProc(baseToken, hwnd, message, wParam, lParam);
    return CallWindowProc(baseToken, hwnd, message, wParam, lParam);
}

class UserProcs : public testing::Test {
protected:
    HWND w = nullptr;
    void SetUp() override
    {
        UserReset();
        HeadlessStart();
        calls.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = BaseProc;
        wc.lpszClassName = "Base";
        // The word tests depend on these sizes: two class bytes hold one word at offset 0, four
        // window bytes hold words at 0 and 2.
        wc.cbClsExtra = 2;
        wc.cbWndExtra = 4;
        ASSERT_TRUE(RegisterClass(&wc));
        HMENU menu = CreateMenu();
        AppendMenu(menu, MF_STRING, 1, "&File");
        w = CreateWindow(
            "Base", "B", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150, nullptr, menu, nullptr, nullptr);
        ASSERT_TRUE(HeadlessRunUntilIdle());
        // Creating and showing the window may log messages too; the tests count from an empty log.
        calls.clear();
    }
    void TearDown() override { UserReset(); }
};

TEST_F(UserProcs, SubclassingChainsToTheSavedProcedure)
{
    baseToken = GetWindowLong(w, GWL_WNDPROC);
    ASSERT_NE(baseToken, 0);
    SetWindowProc(w, SubclassProc);
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 11);
    EXPECT_EQ(SetWindowLong(w, GWL_WNDPROC, baseToken), GetWindowLong(w, GWL_WNDPROC));
    EXPECT_EQ(GetWindowProc(w), BaseProc);
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 10);
    EXPECT_EQ(SetWindowLong(w, GWL_WNDPROC, 12345), 0);  // not a procedure: refused
    EXPECT_EQ(GetWindowProc(w), BaseProc);
}

TEST_F(UserProcs, ClassAndWindowWordsStayWithinTheirBytes)
{
    EXPECT_EQ(SetClassWord(w, 0, 7), 0);
    EXPECT_EQ(GetClassWord(w, 0), 7);
    // A word at offset 1 would need bytes 1 and 2, and the class has only 0 and 1, so the read
    // gives 0.
    EXPECT_EQ(GetClassWord(w, 1), 0);  // beyond the two bytes
    EXPECT_EQ(SetClassWord(w, 2, 1), 0);
    EXPECT_EQ(SetWindowWord(w, 2, 0xBEEF), 0);
    EXPECT_EQ(GetWindowWord(w, 2), 0xBEEF);
    // The word at offset 2 is the upper half of the long at 0, and the lower half is still zero.
    EXPECT_EQ(GetWindowLong(w, 0), (LONG)0xBEEF0000);
    EXPECT_EQ(GetWindowWord(w, 3), 0);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    SetClassHandle(w, GCW_HBRBACKGROUND, (uintptr_t)brush);
    WORD word = GetClassWord(w, GCW_HBRBACKGROUND);
    // A WORD holds 16 bits of a pointer-sized handle, so writing it back must find the whole
    // handle again, not store a truncated one.
    SetClassWord(w, GCW_HBRBACKGROUND, word);  // a program's save and restore keeps the handle
    EXPECT_EQ(GetClassHandle(w, GCW_HBRBACKGROUND), (uintptr_t)brush);
    DeleteObject((HGDIOBJ)brush);
}

TEST_F(UserProcs, TimersComeWhenTheClockPassesThemAndStopWhenKilled)
{
    ASSERT_TRUE(SetTimer(w, 5, 100, nullptr));
    HeadlessAdvanceClock(50);
    ASSERT_TRUE(HeadlessRunUntilIdle());
    EXPECT_TRUE(calls.empty());
    // 50 + 60 = 110 ms passes the 100 ms period once, so exactly one WM_TIMER is due.
    HeadlessAdvanceClock(60);
    ASSERT_TRUE(HeadlessRunUntilIdle());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::pair<UINT, WPARAM>{WM_TIMER, 5}));
    EXPECT_TRUE(KillTimer(w, 5));
    EXPECT_FALSE(KillTimer(w, 5));
    // Five more periods go by, so a timer still alive would add to the log.
    HeadlessAdvanceClock(500);
    ASSERT_TRUE(HeadlessRunUntilIdle());
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(UserProcs, AltF10AndMnemonicsAskForTheKeyboardMenu)
{
    SetFocus(w);
    HeadlessPressKey(VK_MENU);
    HeadlessPressKey(VK_F10);
    HeadlessPressKey('F', HostAlt);
    ASSERT_TRUE(HeadlessRunUntilIdle());
    std::vector<WPARAM> commands;
    for (auto& c : calls)
        if (c.first == WM_SYSCOMMAND) commands.push_back(c.second);
    // Alt released alone, F10, then Alt+F carrying its character.
    EXPECT_EQ(commands, (std::vector<WPARAM>{SC_KEYMENU, SC_KEYMENU, SC_KEYMENU | ((WPARAM)'f' << 16)}));
}

// A procedure that takes Alt+X itself, as an accelerator would take it before dispatch.
LRESULT CALLBACK TakesAltXProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The key stops here, so neither BaseProc nor DefWindowProc learns that X came between Alt's
    // press and release.
    if (message == WM_SYSKEYDOWN && wParam == 'X') return 0;
    return CallWindowProc(baseToken, hwnd, message, wParam, lParam);
}

TEST_F(UserProcs, AltIsNotAloneWhenAnotherKeyCameBetweenEvenIfTheSystemNeverSawIt)
{
    SetFocus(w);
    baseToken = GetWindowLong(w, GWL_WNDPROC);
    SetWindowProc(w, TakesAltXProc);
    HeadlessKeyDown(VK_MENU);
    HeadlessKeyDown('X');
    HeadlessKeyUp('X');
    HeadlessKeyUp(VK_MENU);
    ASSERT_TRUE(HeadlessRunUntilIdle());
    for (auto& c : calls) EXPECT_NE(c.first, (UINT)WM_SYSCOMMAND) << "Alt+X then Alt released opened the menu";
    // The same window then gets Alt alone, which shows that the silence above came from X and not
    // from a menu key that no longer works.
    HeadlessKeyDown(VK_MENU);
    HeadlessKeyUp(VK_MENU);
    ASSERT_TRUE(HeadlessRunUntilIdle());
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), (std::pair<UINT, WPARAM>{WM_SYSCOMMAND, SC_KEYMENU})) << "Alt alone still opens it";
}

TEST_F(UserProcs, AContextOutlivingItsWindowDrawsNowhereAndReleases)
{
    HDC hdc = GetDC(w);
    ASSERT_TRUE(hdc);
    DestroyWindow(w);
    RECT r{0, 0, 50, 50};
    FillRect(hdc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));  // must not touch freed memory
    // The context must still be released after its window is gone: the first release counts, the
    // second finds nothing to release.
    EXPECT_EQ(ReleaseDC(w, hdc), 1);
    EXPECT_EQ(ReleaseDC(w, hdc), 0);
}

}  // namespace
