// The session runner's lines, each driving the USER test program (tests/testapp) or a tiny
// program of its own in process: other programs' clipboard, desktop and system colours,
// queued clicks, the checks of dialogs, message boxes, menus, the pointer, the cursor and
// the clipboard, the program's end, and planned failures of platform calls. Scripts that
// cannot run are refused with status 2 and say why.
#include "tests/testapp/testapp.h"
#include "win/host/headless/headless.h"
#include "win/session/session.h"
#include "win/user/window_internal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

int RunTestApp() { return TestAppMain(KernelProgramInstance(), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL); }

// ---- A tiny program: counts clicks in its title, repaints on a colour change -------------

struct TinyState {
    int exitCode = 0;
    bool discardEarlyMouse = false;
    bool timer = false;  // a timer of 500 ms that renames the window
    bool twins = false;  // two children of control ID 7, the second inside the first
    int clicks = 0;
    int colourChanges = 0;
} tiny;

// A black field 60 pixels square with a white window 20 square 16 pixels inside it, both of
// control ID 7, the field made first: the editor's screen field and sample in small.
void MakeTwins(HWND parent)
{
    const struct {
        const char* name;
        int stock, x, y, size;
    } twins[] = {{"TinyField", BLACK_BRUSH, 40, 30, 60}, {"TinySpot", WHITE_BRUSH, 56, 46, 20}};
    for (const auto& t : twins) {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = t.name;
        wc.hbrBackground = (HBRUSH)GetStockObject(t.stock);
        RegisterClass(&wc);
        CreateWindow(t.name, "", WS_CHILD | WS_VISIBLE, t.x, t.y, t.size, t.size, parent, (HMENU)7, nullptr, nullptr);
    }
}

LRESULT CALLBACK TinyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        ++tiny.clicks;
        SetWindowText(hwnd, ("Tiny " + std::to_string(tiny.clicks)).c_str());
        return 0;
    case WM_CREATE:
        if (tiny.timer) SetTimer(hwnd, 1, 500, nullptr);
        if (tiny.twins) MakeTwins(hwnd);
        return 0;
    case WM_TIMER:
        KillTimer(hwnd, 1);
        SetWindowText(hwnd, "Tiny tick");
        return 0;
    case WM_SYSCOLORCHANGE:
        ++tiny.colourChanges;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_DESTROY: PostQuitMessage(tiny.exitCode); return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

int RunTiny()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = TinyProc;
    wc.lpszClassName = "Tiny";
    wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_APPWORKSPACE + 1);
    RegisterClass(&wc);
    HWND w = CreateWindow("Tiny", "Tiny", WS_OVERLAPPEDWINDOW, 20, 10, 400, 350, nullptr, nullptr, nullptr, nullptr);
    MSG m;
    if (tiny.discardEarlyMouse)
        while (PeekMessage(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {}
    ShowWindow(w, SW_SHOWNORMAL);
    UpdateWindow(w);
    while (GetMessage(&m, nullptr, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return (int)m.wParam;
}

class SessionLines : public testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        Reset();
        std::string pattern = (std::filesystem::temp_directory_path() / "session lines.XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back(0);
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir = name.data();
    }
    void TearDown() override
    {
        HeadlessSetIdleHook(nullptr);
        UserReset();
        KernelResetFailures();
        std::filesystem::remove_all(dir);
    }
    // A fresh host, USER and plan between the runs of one test; the folder stays.
    void Reset()
    {
        HeadlessSetIdleHook(nullptr);
        UserReset();
        HeadlessStart();
        KernelResetFailures();
        tiny = {};
    }
    std::string Path(const std::string& name) { return dir + "/" + name; }
    std::string Picture(const std::string& name, const HostImage& image)
    {
        EXPECT_TRUE(WritePng(Path(name), image));
        return "\"" + Path(name) + "\"";
    }
    // The run's status under the script, with what the runner said on stderr.
    int Run(const std::string& script, std::string* said = nullptr, int (*program)() = RunTestApp)
    {
        std::string error;
        EXPECT_TRUE(SessionLoad(script, &error)) << error;
        testing::internal::CaptureStderr();
        int status = program();
        int run = SessionFinish(status);
        std::string told = testing::internal::GetCapturedStderr();
        if (said) *said = told;
        return run;
    }
    // Each line after the prefix must fail with status 1 and say the fragment.
    struct FailingLine {
        std::string line;
        std::string said;
    };
    void ExpectFailures(const std::string& prefix, const std::vector<FailingLine>& cases, int (*program)() = RunTestApp)
    {
        for (const FailingLine& c : cases) {
            Reset();
            std::string said;
            EXPECT_EQ(Run(prefix + c.line + "\n", &said, program), kSessionFailed) << c.line;
            EXPECT_NE(said.find(c.said), std::string::npos) << c.line << "\nsaid: " << said;
        }
    }
};

// ---- Dialogs, message boxes, menus ------------------------------------------------------------

TEST_F(SessionLines, TheDialogOnTopIsCheckedControlByControl)
{
    std::string said;
    EXPECT_EQ(
        Run("key Ctrl+D\n"
            "check dialog \"Test Dialog\"\n"
            "check item 401 \"Hello\"\n"
            "check focus 401\n"
            "check button 402 unchecked\n"
            "check list 407 \"Apple\" \"Banana\" \"Cherry\" \"Date\" \"Elder\" \"Fig\" \"Grape\" \"Kiwi\" \"Lemon\" \"Mango\"\n"
            "check text prefix \"Cent\"\n"
            "check text \"Right\"\n"
            "key Alt+M\n"
            "check button 402 checked\n"
            "key Alt+T\n"
            "check button 406 checked\n"
            "check button 405 unchecked\n"
            "key Alt+I\n"
            "check focus 407\n"
            "key Escape\n"
            "check active \"USER Test\"\n"
            "check item 302 \"Dialog cancelled\"\n",
            &said),
        kSessionPassed)
        << said;
}

TEST_F(SessionLines, DialogChecksThatDoNotHoldSayWhatTheySaw)
{
    ExpectFailures(
        "key Ctrl+D\n", {
                            {"check item 401 \"Ann\"", "expected control 401 showing \"Ann\"; saw \"Hello\""},
                            {"check item 999 \"Ann\"", "expected a control 999 in \"Test Dialog\"; saw none"},
                            {"check focus 402", "saw the focus on control 401"},
                            {"check button 402 checked", "expected button 402 checked; saw unchecked"},
                            {"check list 407 \"Apple\" \"Banana\"", "saw \"Apple\" \"Banana\" \"Cherry\""},
                            {"check list 401", "expected control 401 to be a list box"},
                            {"check text prefix \"Left\"", "expected a text beginning \"Left\" in \"Test Dialog\""},
                            {"check text \"Cent\"", "expected a text \"Cent\" in \"Test Dialog\""},
                        });
}

TEST_F(SessionLines, TheMessageBoxShowsItsIconButtonsAndText)
{
    std::string said;
    EXPECT_EQ(Run("key Ctrl+M\n"
                  "check dialog \"USER Test\"\n"
                  "check icon question\n"
                  "check buttons \"Yes\" \"No\" \"Cancel\"\n"
                  "check text prefix \"Save the \"\n"
                  "key N\n"
                  "check icon none\n"  // the main window has no icon control
                  "check item 302 \"Answer: No\"\n",
                  &said),
        kSessionPassed)
        << said;
    ExpectFailures("key Ctrl+M\n",
        {
            {"check icon stop", "expected the icon stop in \"USER Test\"; saw question"},
            {"check buttons \"OK\"", "expected the buttons \"OK\" in \"USER Test\"; saw \"Yes\" \"No\" \"Cancel\""},
            {"check buttons \"Yes\" \"No\"", "saw \"Yes\" \"No\" \"Cancel\""},
        });
}

TEST_F(SessionLines, MenuTextsKeepTheirTabAndTheBarItsOrder)
{
    std::string said;
    EXPECT_EQ(Run("check menutext \"USER Test\" 101 \"&Dialog...\\tCtrl+D\"\n"
                  "check menutext \"USER Test\" 105 \"E&xit\"\n"
                  "check menubar \"USER Test\" \"&File\" \"&Edit\" \"E&mpty\"\n",
                  &said),
        kSessionPassed)
        << said;
    ExpectFailures(
        "", {
                {"check menutext \"USER Test\" 101 \"&Dialog... Ctrl+D\"", "saw \"&Dialog...\\x09Ctrl+D\""},
                {"check menutext \"USER Test\" 999 \"x\"", "expected menu item 999; saw no such item"},
                {"check menutext \"Nobody\" 101 \"x\"", "with a menu; saw no such window"},
                {"check menubar \"USER Test\" \"&Edit\" \"&File\" \"E&mpty\"", "saw \"&File\" \"&Edit\" \"E&mpty\""},
                {"check menubar \"USER Test\"", "expected the menu bar none; saw \"&File\""},
            });
}

// ---- Other programs: the clipboard, the desktop, the system colours --------------------------

TEST_F(SessionLines, TheClipboardIsOfferedByAnotherProgramAndReadAfterACopy)
{
    std::string two = Picture("two.png", {2, 1, {0x00FF00, 0x0000FF}});
    std::string said;
    EXPECT_EQ(Run("check clipboard empty\n"
                  "clipboard put " +
                      two +
                      "\n"
                      "check clipboard image 2 1\n"
                      "check clipboard pixel 1 0 0000FF\n"
                      "key Alt+E\nkey I\n"  // Paste picture: a CF_BITMAP of the picture
                      "check item 302 \"Pasted picture 2x1\"\n"
                      "key Alt+E\nkey R\n"  // Copy picture: 32 x 32 from the window
                      "check clipboard image 32 32\n"
                      "check clipboard pixel 0 0 00FF00\n"
                      "check clipboard pixel 31 31 0000FF\n"
                      "clipboard put text \"from elsewhere\"\n"
                      "check clipboard empty\n"
                      "key Shift+Insert\n"
                      "check item 303 \"from elsewhere\"\n"
                      "key Alt+E\nkey I\n"
                      "check item 302 \"No picture on the clipboard\"\n"
                      "clipboard clear\n"
                      "key Shift+Insert\n"
                      "check item 302 \"No text on the clipboard\"\n",
                  &said),
        kSessionPassed)
        << said;
}

TEST_F(SessionLines, ClipboardChecksThatDoNotHoldSayWhatIsOffered)
{
    std::string two = Picture("two.png", {2, 1, {0x00FF00, 0x0000FF}});
    ExpectFailures("clipboard put " + two + "\n",
        {
            {"check clipboard empty", "expected no picture on the clipboard; saw a picture of 2 x 1"},
            {"check clipboard image 1 2", "expected a picture of 1 x 2 on the clipboard; saw a picture of 2 x 1"},
            {"check clipboard pixel 0 0 0000FF", "expected clipboard pixel (0, 0) 0000FF; saw 00FF00"},
            {"check clipboard pixel 2 0 0000FF", "saw it lies outside a picture of 2 x 1"},
            {"clipboard put text \"t\"\ncheck clipboard image 2 1", "saw only text"},
            {"clipboard clear\ncheck clipboard pixel 0 0 000000", "saw nothing"},
        });
}

TEST_F(SessionLines, TheDesktopIsPaintedUnderEveryWindowAndReadAsTheScreen)
{
    std::string two = Picture("two.png", {2, 1, {0x00FF00, 0x0000FF}});
    std::string said;
    EXPECT_EQ(Run("desktop fill 123456\n"
                  "check pixel 1000 700 123456\n"
                  "check pixel 0 0 123456\n"
                  "check pixel in \"USER Test\" 5 200 FFFFFF\n"  // the window stays over it
                  "desktop image 600 500 " +
                      two +
                      "\n"
                      "check pixel 600 500 00FF00\n"
                      "check pixel 601 500 0000FF\n"
                      "check pixel 602 500 123456\n"
                      "desktop image 1023 767 " +
                      two +
                      "\n"  // clipped at the screen's corner
                      "check pixel 1023 767 00FF00\n"
                      "desktop image -1 0 " +
                      two +
                      "\n"
                      "check pixel 0 0 0000FF\n",
                  &said),
        kSessionPassed)
        << said;
    // What a program reads from the screen's context sees the painted desktop too.
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetPixel(screen, 1000, 700), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(GetPixel(screen, 601, 500), RGB(0, 0, 0xFF));
    ReleaseDC(nullptr, screen);
}

TEST_F(SessionLines, APixelOffTheScreenFailsAndSaysSo)
{
    ExpectFailures(
        "", {
                {"check pixel -1 5 000000", "expected pixel (-1, 5) 000000; saw it lies off the 1024 x 768 screen"},
                {"check pixel 1024 0 000000", "saw it lies off the 1024 x 768 screen"},
                {"check pixel 0 768 000000", "saw it lies off the 1024 x 768 screen"},
                {"check pixel in \"USER Test\" 0 2000 000000", "saw it lies off the 1024 x 768 screen"},
            });
}

TEST_F(SessionLines, ASystemColourChangeReachesTheProgramAndItsRepaintComesFirst)
{
    std::string said;
    EXPECT_EQ(Run("check pixel in \"Tiny\" 10 10 FFFFFF\n"
                  "syscolor COLOR_APPWORKSPACE 00FF80\n"
                  "check pixel in \"Tiny\" 10 10 00FF80\n"
                  "syscolor color_appworkspace 102030\n"
                  "check pixel in \"Tiny\" 200 200 102030\n",
                  &said, RunTiny),
        kSessionPassed)
        << said;
    EXPECT_EQ(tiny.colourChanges, 2);
    EXPECT_EQ(Run("syscolor COLOR_NOSUCH 000000\n", &said, RunTiny), kSessionRefused);
    EXPECT_NE(said.find("no system colour is named \"COLOR_NOSUCH\""), std::string::npos) << said;
}

TEST_F(SessionLines, WaitingRunsTheTimersThatFellDueBeforeTheNextLine)
{
    tiny.timer = true;
    std::string said;
    EXPECT_EQ(Run("check title \"Tiny\"\nwait 400\ncheck title \"Tiny\"\nwait 200\ncheck title \"Tiny tick\"\n", &said,
                  RunTiny),
        kSessionPassed)
        << said;
}

// ---- Input before the program starts, the pointer and the cursor ------------------------------

TEST_F(SessionLines, AQueuedClickReachesTheProgramUnlessItDiscardsItsEarlyMouse)
{
    std::string said;
    EXPECT_EQ(Run("queue click 100 100\ncheck title \"Tiny 1\"\n", &said, RunTiny), kSessionPassed) << said;
    EXPECT_EQ(tiny.clicks, 1);
    Reset();
    tiny.discardEarlyMouse = true;
    EXPECT_EQ(Run("queue click 100 100\ncheck title \"Tiny\"\nclick 100 100\ncheck title \"Tiny 1\"\n", &said, RunTiny),
        kSessionPassed)
        << said;
}

TEST_F(SessionLines, ThePointerAndTheCursorItShows)
{
    std::string said;
    EXPECT_EQ(Run("move 500 400\n"
                  "check pointer 500 400\n"
                  "move in \"USER Test\" 20 110\n"  // over the picture: the program's cursor
                  "check cursor TestCursor\n"
                  "check cursor testcursor\n"
                  "move in \"USER Test\" 300 200\n"
                  "check cursor IDC_ARROW\n",
                  &said),
        kSessionPassed)
        << said;
    ExpectFailures("move in \"USER Test\" 300 200\n",
        {
            {"check pointer 1 2", "expected the pointer at (1, 2); saw ("},
            {"check cursor IDC_CROSS", "expected the cursor \"IDC_CROSS\"; saw IDC_ARROW"},
            {"check cursor TestCursor", "expected the cursor \"TestCursor\"; saw IDC_ARROW"},
            {"check cursor NoSuchCursor", "saw no system cursor or cursor resource of that name"},
        });
}

// A child named by its control ID: positions in its own client area. The test program's
// Draw button (300) lies at (10, 10) of the main window's client area.
TEST_F(SessionLines, APositionInAChildWindowNamedByItsControlId)
{
    std::string said;
    EXPECT_EQ(Run("click in \"USER Test\" 2 2\n"  // left of the button: no click on it
                  "check item 301 \"Clicks: 0\"\n"
                  "click in \"USER Test\" child 300 2 2\n"
                  "check item 301 \"Clicks: 1\"\n"
                  "move in \"USER Test\" child 300 70 5\n"  // right of the button, over the window
                  "click in \"USER Test\" child 0x12C 63 31\n"
                  "check item 301 \"Clicks: 2\"\n"
                  "check pixel in \"USER Test\" child 303 -1 -1 000000\n"  // the edit control's border
                  "check pixel in \"USER Test\" child 303 0 0 FFFFFF\n",
                  &said),
        kSessionPassed)
        << said;
    ExpectFailures("",
        {
            {"click in \"USER Test\" child 999 1 1", "expected a child window 999 in \"USER Test\"; saw none"},
            {"click in \"USER Test\" child Draw 1 1", "expected a control ID after child; saw \"Draw\""},
            {"move in \"USER Test\" child 300 1", "expected two numbers for a position"},
            {"check pixel in \"USER Test\" child 300 1 FFFFFF", "expected two numbers for a position"},
        });
}

// Two children of one control ID: the child form takes the first made, and a window inside
// it is read through that one's client area, as scripts read the editor's sample through
// the screen field.
TEST_F(SessionLines, OfTwoChildrenSharingAnIdTheChildFormTakesTheFirstMade)
{
    tiny.twins = true;
    std::string said;
    EXPECT_EQ(Run("check pixel in \"Tiny\" child 7 0 0 000000\n"
                  "check pixel in \"Tiny\" child 7 15 16 000000\n"
                  "check pixel in \"Tiny\" child 7 16 16 FFFFFF\n"
                  "check pixel in \"Tiny\" child 7 35 35 FFFFFF\n"
                  "check pixel in \"Tiny\" child 7 36 36 000000\n"
                  "check pixel in \"Tiny\" child 7 59 59 000000\n",
                  &said, RunTiny),
        kSessionPassed)
        << said;
}

// ---- The program's end --------------------------------------------------------------------------

TEST_F(SessionLines, CheckEndedTakesTheProgramsStatusAndLeavesOnlyFileChecks)
{
    std::string kept = Path("kept.bin");
    ASSERT_TRUE(WritePng(kept, HostImage{1, 1, {0}}));
    struct Case {
        int exitCode;
        std::string script;
        int status;
        std::string said;
    } cases[] = {
        {0, "window \"Tiny\" close\ncheck ended\n", 0, ""},
        {5, "window \"Tiny\" close\ncheck ended\n", 5, ""},
        {5, "window \"Tiny\" close\ncheck ended 5\n", 5, ""},
        {5, "window \"Tiny\" close\ncheck ended 4\n", 1, "expected the program to end with status 4; saw status 5"},
        {0, "check ended\n", 1, "expected the program to have ended; saw it still runs, with \"Tiny\" active"},
        {0, "window \"Tiny\" close\ncheck ended 0\ncheck file \"" + Path("none") + "\" missing\n", 0, ""},
        {0, "window \"Tiny\" close\ncheck ended 0\ncheck file \"" + kept + "\" missing\n", 1, "expected no file"},
        {0, "window \"Tiny\" close\ncheck title \"Tiny\"\n", 1, "saw it end first"},
    };
    for (const Case& c : cases) {
        Reset();
        tiny.exitCode = c.exitCode;
        std::string said;
        EXPECT_EQ(Run(c.script, &said, RunTiny), c.status) << c.script;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.script << "\nsaid: " << said;
    }
}

// ---- Planned failures ------------------------------------------------------------------------------

TEST_F(SessionLines, APlannedFailureStrikesTheNthMatchingCallOnce)
{
    AddTestAppResources(KernelProgramInstance());
    WNDCLASS probe{};
    probe.lpfnWndProc = DefWindowProc;
    probe.lpszClassName = "Probe";
    ASSERT_TRUE(RegisterClass(&probe));
    std::string dos;
    ASSERT_TRUE(HostPathToDos(Path("probe.bin"), &dos));
    HFILE file = _lcreat(dos.c_str(), 0);
    ASSERT_NE(file, HFILE_ERROR);
    char bytes[8] = "abcdefg";

    using Call = std::function<bool()>;
    auto alloc = [](DWORD n) -> Call {
        return [n] {
            HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
            if (h) GlobalFree(h);
            return h != nullptr;
        };
    };
    auto registerClass = [](const char* name) -> Call {
        return [name] {
            WNDCLASS wc{};
            wc.lpfnWndProc = DefWindowProc;
            wc.lpszClassName = name;
            bool made = RegisterClass(&wc);
            if (made) UnregisterClass(name, nullptr);
            return made;
        };
    };
    auto window = [](const char* cls) -> Call {
        return [cls] {
            HWND w = CreateWindow(cls, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
            if (w) DestroyWindow(w);
            return w != nullptr;
        };
    };
    auto font = [](const char* face) -> Call {
        return [face] {
            HFONT f = CreateFont(10, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
            if (f) DeleteObject((HGDIOBJ)f);
            return f != nullptr;
        };
    };
    auto object = [](std::function<HGDIOBJ()> make) -> Call {
        return [make] {
            HGDIOBJ o = make();
            if (o) DeleteObject(o);
            return o != nullptr;
        };
    };
    auto bitmap = [&](int w, int h) {
        return object([w, h] { return (HGDIOBJ)CreateCompatibleBitmap(nullptr, w, h); });
    };
    Call monoBitmap = object([] { return (HGDIOBJ)CreateBitmap(8, 8, 1, 1, nullptr); });
    Call loadBitmap = object([] { return (HGDIOBJ)LoadBitmap(KernelProgramInstance(), "TestBitmap"); });
    Call solid = object([] { return (HGDIOBJ)CreateSolidBrush(0); });
    Call hatch = object([] { return (HGDIOBJ)CreateHatchBrush(HS_CROSS, 0); });
    Call pen = object([] { return (HGDIOBJ)CreatePen(PS_SOLID, 1, 0); });
    Call memoryDc = [] {
        HDC dc = CreateCompatibleDC(nullptr);
        if (dc) DeleteDC(dc);
        return dc != nullptr;
    };
    Call screenDc = [] {
        HDC dc = GetDC(nullptr);
        if (dc) ReleaseDC(nullptr, dc);
        return dc != nullptr;
    };
    Call accelerators = [] {
        HACCEL a = LoadAccelerators(KernelProgramInstance(), "TestAccel");
        if (a) DestroyAcceleratorTable(a);
        return a != nullptr;
    };
    Call openClipboard = [] {
        BOOL opened = OpenClipboard(nullptr);
        if (opened) CloseClipboard();
        return opened != FALSE;
    };
    // A bitmap handed to the open clipboard; a refused one is still the caller's to delete.
    Call setClipboardData = [] {
        if (!OpenClipboard(nullptr)) return false;
        HBITMAP b = CreateCompatibleBitmap(nullptr, 2, 2);
        bool taken = SetClipboardData(CF_BITMAP, (HANDLE)b) != nullptr;
        if (!taken) DeleteObject(b);
        CloseClipboard();
        return taken;
    };
    auto write = [&](UINT n) -> Call { return [&, n] { return _lwrite(file, bytes, n) == n; }; };
    auto read = [&](UINT n) -> Call {
        return [&, n] {
            _llseek(file, 0, 0);
            return _lread(file, bytes, n) == n;
        };
    };

    struct Case {
        const char* plan;
        std::vector<std::pair<Call, bool>> calls;  // each call and whether it succeeds
    } cases[] = {
        {"alloc", {{alloc(16), false}, {alloc(16), true}}},
        {"alloc 3", {{alloc(16), true}, {alloc(640), true}, {alloc(16), false}, {alloc(16), true}}},
        {"alloc-size 640", {{alloc(16), true}, {alloc(640), false}, {alloc(640), true}}},
        {"alloc-size 640 2", {{alloc(640), true}, {alloc(104), true}, {alloc(640), false}, {alloc(640), true}}},
        {"class Wanted",
            {{registerClass("Other"), true}, {registerClass("wanted"), false}, {registerClass("Wanted"), true}}},
        {"window Probe 2",
            {{window("Probe"), true}, {window("Tiny"), false}, {window("probe"), false}, {window("Probe"), true}}},
        {"font MS Sans Serif", {{font("Helv"), true}, {font("ms sans serif"), false}, {font("MS Sans Serif"), true}}},
        {"bitmap", {{monoBitmap, false}, {bitmap(4, 4), true}}},
        {"bitmap 32 32", {{bitmap(16, 16), true}, {monoBitmap, true}, {loadBitmap, false}, {bitmap(32, 32), true}}},
        {"brush", {{pen, true}, {hatch, false}, {solid, true}}},
        {"pen", {{solid, true}, {pen, false}, {pen, true}}},
        {"dc", {{screenDc, false}, {memoryDc, true}}},
        {"dc", {{memoryDc, false}, {screenDc, true}}},
        {"accelerators", {{accelerators, false}, {accelerators, true}}},
        {"write 3", {{write(7), true}, {write(3), false}, {write(3), true}}},
        {"read", {{read(4), false}, {read(4), true}}},
        {"read 2", {{read(4), true}, {read(2), false}, {read(2), true}}},
        {"clipboard-open", {{setClipboardData, false}, {openClipboard, true}}},
        {"clipboard-open 2", {{openClipboard, true}, {openClipboard, false}, {setClipboardData, true}}},
        {"clipboard-data", {{openClipboard, true}, {setClipboardData, false}, {setClipboardData, true}}},
        {"clipboard-data 2", {{setClipboardData, true}, {setClipboardData, false}, {openClipboard, true}}},
    };
    for (const Case& c : cases) {
        KernelFailure failure;
        std::string why;
        ASSERT_TRUE(ParseFailure(c.plan, &failure, &why)) << c.plan << ": " << why;
        KernelPlanFailure(failure);
        for (size_t i = 0; i < c.calls.size(); ++i)
            EXPECT_EQ(c.calls[i].first(), c.calls[i].second) << c.plan << ", call " << i + 1;
        EXPECT_EQ(KernelPlannedFailures(), 0) << c.plan;
        KernelResetFailures();
    }
    _lclose(file);
}

TEST_F(SessionLines, TheSystemsOwnWorkLeavesAPlanForTheProgram)
{
    // The message box's windows, its layout and the frames and buttons drawn meanwhile are
    // the system's: the plans wait for the program's own calls.
    std::string said;
    EXPECT_EQ(Run("fail window button\n"
                  "fail brush\n"
                  "fail dc\n"
                  "key Ctrl+M\n"
                  "check buttons \"Yes\" \"No\" \"Cancel\"\n"
                  "key Escape\n"
                  "key Alt+E\n"  // a menu measured and drawn
                  "key Escape\n"
                  "key Escape\n"
                  "check item 302 \"Answer: Cancel\"\n",
                  &said),
        kSessionPassed)
        << said;
    EXPECT_EQ(KernelPlannedFailures(), 3);
}

TEST_F(SessionLines, FailLinesReachTheProgramsOwnCalls)
{
    std::string said;
    // Copy text allocates the text's length and its NUL: 6 bytes for "Hello".
    EXPECT_EQ(Run("fail alloc-size 6\n"
                  "key Ctrl+Insert\n"
                  "check item 302 \"No memory for the text\"\n"
                  "key Ctrl+Insert\n"
                  "check item 302 \"Copied text: Hello\"\n"
                  "fail window edit\n"  // the dialog's name field cannot be made
                  "key Ctrl+D\n"
                  "check active \"USER Test\"\n",
                  &said),
        kSessionPassed)
        << said;
    EXPECT_EQ(KernelPlannedFailures(), 0);
}

TEST_F(SessionLines, FailuresThatAreNotOneAreRefusedWithTheirForm)
{
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"", "fail takes a kind"},
        {"jump", "unknown kind of failure \"jump\""},
        {"alloc 0", "fail alloc [N] is the form of this kind"},
        {"alloc x", "fail alloc [N] is the form of this kind"},
        {"alloc-size", "fail alloc-size BYTES [N] is the form of this kind"},
        {"alloc-size -4", "fail alloc-size BYTES [N] is the form of this kind"},
        {"class", "fail class NAME is the form of this kind"},
        {"window", "fail window CLASS [N] is the form of this kind"},
        {"window A B", "fail window CLASS [N] is the form of this kind"},
        {"bitmap 32", "fail bitmap [W H] is the form of this kind"},
        {"brush 1", "fail brush is the form of this kind"},
        {"read -1", "fail read [BYTES] is the form of this kind"},
        {"write 1 2", "fail write [BYTES] is the form of this kind"},
        {"clipboard-open 0", "fail clipboard-open [N] is the form of this kind"},
        {"clipboard-data x", "fail clipboard-data [N] is the form of this kind"},
    };
    for (const Case& c : cases) {
        KernelFailure failure;
        std::string why;
        EXPECT_FALSE(ParseFailure(c.text, &failure, &why)) << c.text;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.text << ": " << why;
    }
    std::string error;
    EXPECT_FALSE(SessionLoad("fail alloc 0\n", &error));
    EXPECT_EQ(error, "line 1: fail alloc [N] is the form of this kind");
}

// ---- Scripts that cannot run ------------------------------------------------------------------------

TEST_F(SessionLines, ScriptsThatCannotRunAreRefusedBeforeTheProgramStarts)
{
    struct Case {
        std::string script;
        std::string error;
    } cases[] = {
        {std::string("check title \"a\0b\"\n", 18), "line 1: a quoted text holds a NUL character"},
        {std::string("key A\0\n", 7), "line 1: a NUL character outside quotes"},
        {"check file \"x\" bytes -1 00\n", "line 1: a byte offset is a number from 0"},
        {"check file \"x\" bytes 0 0G\n", "line 1: the bytes are pairs of hexadecimal digits"},
        {"check file \"x\" size -3\n", "line 1: a size is a number from 0"},
        {"check file \"x\" sized 3\n", "line 1: check file PATH takes size N"},
        {"check ended\nkey A\n", "line 2: after check ended only check file lines may follow"},
        {"check ended x\n", "line 1: an exit status is a number"},
        {"key A\nqueue click 1 1\n", "line 2: queue lines come before every other line"},
        {"queue tap 1 1\n", "line 1: unknown queue \"tap\""},
        {"check colour 1\n", "line 1: unknown check \"colour\""},
        {"check icon warning\n", "line 1: check icon takes exclamation, information, stop, question or none"},
        {"check button 402 on\n", "line 1: check button ID takes checked or unchecked"},
        {"check focus OK\n", "line 1: a control ID is a number"},
        {"check clipboard image 2\n", "line 1: check clipboard takes image W H, pixel X Y RRGGBB or empty"},
        {"check clipboard pixel 0 0 red\n", "line 1: check clipboard takes image W H"},
        {"desktop fill 12345\n", "line 1: a colour is RRGGBB"},
        {"desktop image a 0 \"p.png\"\n", "line 1: a position is two numbers"},
        {"syscolor COLOR_MENU 0000001\n", "line 1: a colour is RRGGBB"},
        {"clipboard put picture \"p.png\"\n", "line 1: clipboard put takes FILE.png or text"},
        {"check text first \"x\"\n", "line 1: check text takes \"Text\" or prefix \"Text\""},
        {"check\n", "line 1: wrong number of words for check"},
        {"check menutext \"T\" 1\n", "line 1: wrong number of words for check menutext"},
        {std::string(kSessionMaxScriptBytes + 1, '\n'), "the script is larger than 16 MiB"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SessionLoad(c.script, &error)) << c.error;
        EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    }
    std::string many;
    for (size_t i = 0; i <= kSessionMaxLines; ++i) many += "wait\n";
    std::string error;
    EXPECT_FALSE(SessionLoad(many, &error));
    EXPECT_EQ(error, "the script has more than 100000 lines");
}

TEST_F(SessionLines, EchoedTextsAreCutAndTheirControlCharactersShown)
{
    std::string error;
    EXPECT_FALSE(SessionLoad(std::string(5000, 'x') + "\n", &error));
    EXPECT_LT(error.size(), 220u) << error;
    EXPECT_NE(error.find("xxx...\""), std::string::npos) << error;
    std::string said;
    EXPECT_EQ(Run("check title \"a\x01" + std::string(3000, 'b') + "\"\n", &said), kSessionFailed);
    EXPECT_NE(said.find("\"a\\x01bbb"), std::string::npos) << said.substr(0, 300);
    EXPECT_LT(said.size(), 500u) << said.substr(0, 600);
}

TEST_F(SessionLines, AFileCheckOfAFolderIsRefusedWithStatusTwo)
{
    std::string said;
    for (const char* form : {" size 3", " missing", " bytes 0 00",
             " same \""
             "x"
             "\""}) {
        Reset();
        EXPECT_EQ(Run("check file \"" + dir + "\"" + form + "\n", &said), kSessionRefused) << form;
        EXPECT_NE(said.find("is a folder, not a file"), std::string::npos) << said;
    }
    Reset();
    EXPECT_EQ(Run("check file \"" + Path("none") + "\" bytes 0x10 00\n", &said), kSessionFailed);
    EXPECT_NE(said.find("expected a file"), std::string::npos) << said;
}

TEST_F(SessionLines, AScriptFileIsReadWithinItsBound)
{
    std::string error;
    EXPECT_FALSE(SessionLoadFile(dir, &error));
    EXPECT_NE(error.find("is a folder, not a file"), std::string::npos) << error;
    EXPECT_FALSE(SessionLoadFile("/dev/zero", &error));
    EXPECT_NE(error.find("is larger than 16 MiB"), std::string::npos) << error;
    EXPECT_FALSE(SessionLoadFile(Path("none.session"), &error));
    EXPECT_NE(error.find("cannot read the session script"), std::string::npos) << error;
    {
        std::FILE* f = std::fopen(Path("ok.session").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("check title \"USER Test\"\n", f);
        std::fclose(f);
    }
    EXPECT_TRUE(SessionLoadFile(Path("ok.session"), &error)) << error;
    HeadlessSetIdleHook(nullptr);
}

}  // namespace
