// Session scripts run end to end against a small program with its own message loop: input
// lines reach its windows, checks read what it shows, a failed check ends the run with
// status 1 and says what was expected and what was seen.
#include "win/host/headless/headless.h"
#include "win/session/session.h"
#include "win/user/window_internal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Runs scripted sessions against a tiny windowed program and checks both the script's status and
// what the program noticed. RunScript loads the script first, then runs TinyProgram until its
// message loop ends, and takes the status from SessionFinish. TinyProc leaves its traces in the
// globals here and puts the click count in its title, so a script can check the effect of a click
// by title. SetUp has to run before another program is started, also within one test.
int clicks = 0;
// SetUp does not clear this one; the test that uses it does.
int answer = 0;
bool refuseEnd = false;
int endSessions = 0;
std::string typed;

LRESULT CALLBACK TinyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        ++clicks;
        SetWindowText(hwnd, ("Tiny " + std::to_string(clicks)).c_str());
        return 0;
    case WM_CHAR: typed += (char)wParam; return 0;
    case WM_RBUTTONDOWN:
        // MessageBox does not return until it is answered, so the script lines that check the box
        // and press its key run while this message is still being handled.
        answer = MessageBox(hwnd, "Save the changes?", "Tiny", MB_YESNOCANCEL | MB_ICONEXCLAMATION);
        return 0;
    // Ends the loop in TinyProgram. A close request comes here by way of DefWindowProc, which
    // destroys the window.
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_QUERYENDSESSION: return !refuseEnd;
    // A zero wParam means the session is not ending after all, so only a real end is counted.
    case WM_ENDSESSION: endSessions += wParam ? 1 : 0; return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// A program as WinMain would be: a class, a main window with a menu, a message loop.
int TinyProgram()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = TinyProc;
    wc.lpszClassName = "Tiny";
    // Adding 1 to a system color index keeps index 0 from looking like a null brush.
    wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_APPWORKSPACE + 1);
    RegisterClass(&wc);
    HMENU menu = CreateMenu();
    AppendMenu(menu, MF_STRING | MF_GRAYED, 300, "&Undo");
    AppendMenu(menu, MF_STRING | MF_CHECKED, 301, "&Thin");
    HWND w = CreateWindow("Tiny", "Tiny", WS_OVERLAPPEDWINDOW, 20, 10, 400, 350, nullptr, menu, nullptr, nullptr);
    ShowWindow(w, SW_SHOWNORMAL);
    UpdateWindow(w);
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) {
        // Turns key messages into WM_CHAR; without it `typed` would stay empty.
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return (int)m.wParam;
}

class UserSession : public testing::Test {
protected:
    void SetUp() override
    {
        UserReset();
        HeadlessStart();
        clicks = 0;
        typed.clear();
        refuseEnd = false;
        endSessions = 0;
    }
    void TearDown() override { UserReset(); }
    // Returns the session's status, not the program's exit code. Capture starts after loading, so
    // `errors` receives what is written to stderr during the run, while a parse error is reported
    // through `error`.
    int RunScript(const std::string& script, std::string* errors = nullptr)
    {
        std::string error;
        EXPECT_TRUE(SessionLoad(script, &error)) << error;
        testing::internal::CaptureStderr();
        TinyProgram();
        int status = SessionFinish();
        std::string said = testing::internal::GetCapturedStderr();
        if (errors) *errors = said;
        return status;
    }
};

TEST_F(UserSession, InputLinesReachTheProgramAndPassingChecksEndWithStatusZero)
{
    // The first click names its window, the second does not: 200 200 still hits the program, whose
    // window starts at 20,10 and is 400 by 350. The two clicks give the titles "Tiny 1" and "Tiny
    // 2".
    std::string shot = testing::TempDir() + "/session_shot.png";
    std::string script =
        "# a comment, then a blank line\n"
        "\n"
        "check title \"Tiny\"\n"
        "check active \"Tiny\"\n"
        "check menu \"Tiny\" 300 grayed\n"
        "check menu \"Tiny\" 301 checked\n"
        "check pixel in \"Tiny\" 10 10 FFFFFF\n"
        "click in \"Tiny\" 50 50\n"
        "check title \"Tiny 1\"\n"
        "click 200 200\n"
        "check title \"Tiny 2\"\n"
        "type \"Hi!\"\n"
        "key Ctrl+A\n"
        "screenshot \"" +
        shot +
        "\"\n"
        "check file \"" +
        shot + "\" bytes 1 504E47\n";
    std::string errors;
    EXPECT_EQ(RunScript(script, &errors), 0) << errors;
    EXPECT_EQ(clicks, 2);
    // Ctrl+A arrives as the control character 1, after the three typed ones.
    EXPECT_EQ(typed, std::string("Hi!\x01"));
    std::remove(shot.c_str());
}

TEST_F(UserSession, AFailedCheckEndsTheRunAndSaysWhatWasExpectedAndSeen)
{
    std::string errors;
    int status = RunScript(
        "click in \"Tiny\" 5 5\n"
        "check title \"Tiny 9\"\n"
        "click in \"Tiny\" 5 5\n",
        &errors);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(clicks, 1);  // nothing after the failed check ran
    // Script lines count from 1, and the title seen comes from the single click that ran.
    EXPECT_NE(errors.find("session line 2: expected a window titled \"Tiny 9\"; saw \"Tiny 1\""), std::string::npos)
        << errors;
}

TEST_F(UserSession, TheWindowManagersCloseEndsTheProgramAfterTheLastLine)
{
    std::string errors;
    // After the move the window spans 100 to 400 across. So x = 410 lies outside it, though inside
    // the old span of 20 to 420, and x = 110 lies within it.
    EXPECT_EQ(RunScript("window \"Tiny\" place 100 50 300 200\n"
                        "check pixel 410 100 36F4FE\n"  // the desktop where the window was
                        "check pixel 110 100 FFFFFF\n"
                        "window \"Tiny\" close\n",
                  &errors),
        0)
        << errors;
}

TEST_F(UserSession, AMessageBoxIsCheckedAndAnsweredByItsKeys)
{
    answer = 0;
    std::string errors;
    // The right click opens the box, and N is the mnemonic of its No button. The box shares the
    // title "Tiny" with the main window.
    EXPECT_EQ(RunScript("click in \"Tiny\" 50 50 right\n"
                        "check dialog \"Tiny\"\n"
                        "check text \"Save the changes?\"\n"
                        "key N\n"
                        "check active \"Tiny\"\n",
                  &errors),
        0)
        << errors;
    EXPECT_EQ(answer, IDNO);
}

TEST_F(UserSession, EndingTheSessionAsksTheProgramWhichMayRefuse)
{
    refuseEnd = true;
    std::string errors;
    // The refusal keeps the program alive, so the click changes the title to "Tiny 1" and the
    // close line must use that name.
    EXPECT_EQ(RunScript("endsession\nclick in \"Tiny\" 5 5\nwindow \"Tiny 1\" close\n", &errors), 0) << errors;
    EXPECT_EQ(clicks, 1);  // it ran on
    EXPECT_EQ(endSessions, 0);
    // Called by hand to put `refuseEnd` and the counters back and start afresh before a second
    // program runs in this test.
    SetUp();
    EXPECT_EQ(RunScript("endsession\n", &errors), 0) << errors;
    EXPECT_EQ(endSessions, 1);
}

TEST_F(UserSession, ScriptsThatDoNotParseAreRefusedWithTheirLine)
{
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"jump 1 2\n", "line 1: unknown command \"jump\""},
        {"\ncheck title \"open\n", "line 2: a quoted text does not end"},
        {"click\n", "line 1: wrong number of words for click"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SessionLoad(c.script, &error));
        EXPECT_EQ(error, c.message);
    }
    // RunScript is not used here, so SessionFinish never ends these loads; the idle hook is
    // cleared by hand.
    HeadlessSetIdleHook(nullptr);
}

TEST_F(UserSession, FileChecksCompareSizesBytesAndOtherFiles)
{
    std::string a = testing::TempDir() + "/session_a.bin", b = testing::TempDir() + "/session_b.bin";
    // The explicit length is needed because the data starts with a zero byte, where a plain C
    // string would end. The temporary stream closes at the end of the statement, so the bytes are
    // on disk before a script reads them.
    std::ofstream(a, std::ios::binary) << std::string("\x00\x01\xAB", 3);
    std::ofstream(b, std::ios::binary) << std::string("\x00\x01\xAC", 3);
    // The number after "bytes" is an offset from 0, and hex digits match in either case: offset 1
    // holds 01 AB, so "01ab" passes, while offset 2 holds AB and "AC" fails.
    struct Case {
        std::string line;
        int status;
    } cases[] = {
        {"check file \"" + a + "\" size 3", 0},
        {"check file \"" + a + "\" size 4", 1},
        {"check file \"" + a + "\" bytes 1 01ab", 0},
        {"check file \"" + a + "\" bytes 2 AC", 1},
        {"check file \"" + a + "\" same \"" + a + "\"", 0},
        {"check file \"" + a + "\" same \"" + b + "\"", 1},
        {"check file \"" + a + ".none\" missing", 0},
        {"check file \"" + a + "\" missing", 1},
    };
    for (const Case& c : cases) {
        // Each run ends its program, so the next case needs a fresh start.
        SetUp();
        EXPECT_EQ(RunScript(c.line + "\n"), c.status) << c.line;
    }
    std::remove(a.c_str());
    std::remove(b.c_str());
}

}  // namespace
