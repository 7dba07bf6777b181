// The editor's start-up run in process on the headless host, step by step as WinMain runs
// it: what a normal start makes, the help file's warning, an allocation failure at each
// step of instance initialisation (its message, and nothing left behind), the cursor-refresh
// hook on Windows 3.0 and later, and the class use counter shared by main windows.
#include "frame_harness.h"

#include "app/placement.h"
#include "canvas/canvas.h"
#include "palette/previews.h"
#include "records/ids.h"
#include "records/layout.h"

using namespace frame_test;

namespace {

using Startup = FrameFixture;

const char kHelpWarning[] =
    "An important Morvane file is missing. The file \"MORVANIK.HLP\" should be located "
    "in the same directory as Morvane.";

TEST_F(Startup, ANormalStartMakesTheMainWindowItsChildrenAndTheObjectsOfTheRun)
{
    Fresh(true);
    std::vector<std::string> boxes;
    ASSERT_TRUE(Start(&boxes));
    EXPECT_TRUE(boxes.empty());
    char title[64] = "";
    GetWindowText(MainWindow, title, sizeof title);
    EXPECT_STREQ(title, "Morvane");
    EXPECT_FALSE(IsWindowVisible(MainWindow));  // shown by WinMain, after the mouse is drained

    // clang-format off
    struct { HWND window; const char* className; int child; int id; } children[] = {
        {EditWindow, "OrvEdit", CHILD_EDIT, IDC_EDIT},
        {ScreenWindow, "OrvScreen", CHILD_SCREEN, IDC_PREVIEW},
        {SampleWindow, "OrvSample", CHILD_SAMPLE, IDC_PREVIEW},
    };
    // clang-format on
    for (const auto& c : children) {
        ASSERT_NE(c.window, nullptr) << c.className;
        char name[32] = "";
        GetClassName(c.window, name, sizeof name);
        EXPECT_STREQ(name, c.className);
        EXPECT_EQ(GetParent(c.window), MainWindow) << c.className;
        EXPECT_EQ(GetDlgCtrlID(c.window), c.id) << c.className;
        RECT r;
        GetWindowRect(c.window, &r);
        POINT origin{r.left, r.top};
        ScreenToClient(MainWindow, &origin);
        ChildPlace want = ChildRect(LayoutMetrics, c.child);
        EXPECT_EQ(origin.x, want.x) << c.className;
        EXPECT_EQ(origin.y, want.y) << c.className;
        EXPECT_EQ(r.right - r.left, want.width) << c.className;
        EXPECT_EQ(r.bottom - r.top, want.height) << c.className;
    }
    EXPECT_NE(WorkImage.bits, nullptr);
    // The marquee's pen: dotted, one pixel, black.
    LOGPEN pen{};
    ASSERT_EQ(GetObject((HGDIOBJ)DottedPen, sizeof pen, &pen), (int)sizeof pen);
    EXPECT_EQ(pen.lopnStyle, (UINT)PS_DOT);
    EXPECT_EQ(pen.lopnWidth.x, 1);
    EXPECT_EQ(pen.lopnColor, RGB(0, 0, 0));
    // The label font: Helv, 10 high and 7 wide, of normal weight and variable pitch.
    LOGFONT font{};
    ASSERT_EQ(GetObject((HGDIOBJ)LabelFont, sizeof font, &font), (int)sizeof font);
    EXPECT_EQ(font.lfHeight, 10);
    EXPECT_EQ(font.lfWidth, 7);
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(font.lfPitchAndFamily, VARIABLE_PITCH);
    EXPECT_EQ(lstrcmpi(font.lfFaceName, "HELV"), 0) << font.lfFaceName;
    EXPECT_EQ(GetClassWord(MainWindow, 0), 1);
    Close();
}

// The four classes as the first instance registers them.
TEST_F(Startup, TheFourClassesCarryTheirProceduresBrushesAndResources)
{
    Fresh(true);
    std::vector<std::string> boxes;
    ASSERT_TRUE(Start(&boxes));
    HBRUSH white = (HBRUSH)GetStockObject(WHITE_BRUSH);
    const struct {
        const char* name;
        WNDPROC procedure;
        int classBytes;
        bool icon, cursor;
        int background;  // 0 none, 1 the stock white brush, 2 a brush of its own
        const char* menu;
    } rows[] = {
        {"Morvane", APPWNDPROC, 2, true, true, 2, "OrvMenu"},
        {"OrvEdit", ORVEDITPROC, 0, false, false, 1, nullptr},
        {"OrvSample", ORVSAMPLEPROC, 0, false, false, 1, nullptr},
        {"OrvScreen", ORVSCREENPROC, 0, false, false, 0, nullptr},
    };
    for (const auto& row : rows) {
        WNDCLASS wc{};
        ASSERT_TRUE(GetClassInfo(AppInstance, row.name, &wc)) << row.name;
        EXPECT_EQ(wc.lpfnWndProc, row.procedure) << row.name;
        EXPECT_EQ(wc.style, 0u) << row.name;
        EXPECT_EQ(wc.cbClsExtra, row.classBytes) << row.name;
        EXPECT_EQ(wc.cbWndExtra, 0) << row.name;
        EXPECT_EQ(wc.hIcon != nullptr, row.icon) << row.name;
        EXPECT_EQ(wc.hCursor != nullptr, row.cursor) << row.name;
        EXPECT_EQ(wc.hbrBackground == nullptr, row.background == 0) << row.name;
        if (row.background == 1) {
            EXPECT_EQ(wc.hbrBackground, white) << row.name;
        }
        if (row.background == 2) {
            LOGBRUSH brush{};
            ASSERT_NE(GetObject((HGDIOBJ)wc.hbrBackground, sizeof brush, &brush), 0) << row.name;
            EXPECT_EQ(brush.lbColor, GetSysColor(COLOR_APPWORKSPACE)) << row.name;
        }
        EXPECT_EQ(wc.lpszMenuName ? std::string(wc.lpszMenuName) : "", row.menu ? row.menu : "") << row.name;
    }
    Close();
}

// Every allocation start-up makes, failed in turn: start-up stops with that step's message
// and leaves no block behind.
TEST_F(Startup, EachAllocationFailureStopsStartUpWithItsMessageAndFreesWhatWasMade)
{
    Fresh(true);
    int before = KernelLiveBlocks();
    long first = KernelAllocationCount();
    std::vector<std::string> boxes;
    ASSERT_TRUE(Start(&boxes));
    long count = KernelAllocationCount() - first;
    Close();
    ASSERT_GE(count, 2);  // the image's colour and mask block, and its header

    const std::vector<std::string> imageMessages = {
        "Unable to allocate memory for icon bitmap array", "Unable to allocate memory for icon bitmap info"};
    for (long n = 1; n <= count; ++n) {
        Fresh(true);
        before = KernelLiveBlocks();
        KernelFailAllocation((int)n);
        BOOL started = Start(&boxes);
        KernelResetAllocationFailures();
        EXPECT_FALSE(started) << "allocation " << n;
        ASSERT_EQ(boxes.size(), 1u) << "allocation " << n;
        EXPECT_NE(boxes[0].rfind("Unable to", 0), std::string::npos) << boxes[0];
        if (n <= 2) {
            EXPECT_EQ(boxes[0], imageMessages[n - 1]);
        }
        EXPECT_EQ(MainWindow, nullptr) << "allocation " << n;
        EXPECT_EQ(KernelLiveBlocks(), before) << "allocation " << n;
        Close();
    }
}

// One platform call failed at each step of start-up: the step's message, if it has one,
// then the end of start-up with nothing left behind; or, where the step has a fallback,
// a start without a message.
TEST_F(Startup, EachFailingStepGivesItsMessageOrItsFallback)
{
    const struct {
        const char* failure;
        bool started;
        const char* message;  // nullptr: no box
    } cases[] = {
        {"class Morvane", false, nullptr},
        {"class OrvEdit", false, nullptr},
        {"class OrvSample", false, nullptr},
        {"class OrvScreen", false, nullptr},
        {"window Morvane", false, nullptr},
        {"window OrvEdit", false, "Unable to create edit window"},
        {"window OrvScreen", false, "Unable to create Screen window"},
        {"window OrvSample", false, "Unable to create Sample window"},
        {"alloc-size 640", false, "Unable to allocate memory for icon bitmap array"},
        {"alloc-size 104", false, "Unable to allocate memory for icon bitmap info"},
        {"font HELV", true, nullptr},
        {"pen", true, nullptr},
        {"brush", true, nullptr},
    };
    for (const auto& c : cases) {
        Fresh(true);
        int before = KernelLiveBlocks();
        KernelFailure failure;
        std::string why;
        ASSERT_TRUE(ParseFailure(c.failure, &failure, &why)) << c.failure << ": " << why;
        KernelPlanFailure(failure);
        std::vector<std::string> boxes;
        BOOL started = Start(&boxes);
        EXPECT_EQ(KernelPlannedFailures(), 0) << c.failure << " was never tried";
        KernelResetFailures();
        EXPECT_EQ(started != FALSE, c.started) << c.failure;
        EXPECT_EQ(boxes, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.failure;
        if (!c.started) {
            EXPECT_EQ(MainWindow, nullptr) << c.failure;
            EXPECT_EQ(KernelLiveBlocks(), before) << c.failure;
        }
        if (std::string(c.failure) == "font HELV") {
            EXPECT_EQ(LabelFont, (HFONT)GetStockObject(SYSTEM_FIXED_FONT));
        }
        if (std::string(c.failure) == "pen") {
            EXPECT_EQ(DottedPen, nullptr);
        }
        Close();
    }
}

TEST_F(Startup, AMissingHelpFileIsReportedOnceAndStartUpGoesOn)
{
    Fresh(false);
    std::vector<std::string> boxes;
    ASSERT_TRUE(Start(&boxes));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind(kHelpWarning, 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("Reinstalling Morvane"), std::string::npos) << boxes[0];
    // The folder ends the sentence without its closing backslash.
    char folder[MAX_PATH_CHARS];
    std::string module(folder, GetModuleFileName(AppInstance, folder, sizeof folder));
    std::string named = " Morvane is in " + module.substr(0, module.rfind('\\')) + ". ";
    EXPECT_NE(boxes[0].find(named), std::string::npos) << boxes[0];
    EXPECT_EQ(answer_boxes::captions, std::vector<std::string>{"Morvane"});
    Close();
}

TEST_F(Startup, TheCursorRefreshHookCallsTheDisplayDriverOnWindows30Only)
{
    struct {
        WORD version;
        int refreshes;
    } cases[] = {{0x0003, 2}, {0x0A03, 0}};
    for (const auto& c : cases) {
        Fresh(true);
        KernelSetVersion(c.version);
        std::vector<std::string> boxes;
        ASSERT_TRUE(Start(&boxes));
        refreshes = 0;
        CursorRefreshHook();
        CursorRefreshHook();
        EXPECT_EQ(refreshes, c.refreshes) << std::hex << c.version;
        Close();
    }
}

// Main windows share their class, its brush and its use counter; the brush goes with the
// last of them.
TEST_F(Startup, TheUseCounterKeepsTheClassBrushUntilTheLastMainWindowGoes)
{
    Fresh(true);
    std::vector<std::string> boxes;
    ASSERT_TRUE(Start(&boxes));
    HWND first = MainWindow;
    HBRUSH brush = (HBRUSH)GetClassHandle(first, GCW_HBRBACKGROUND);
    LOGBRUSH info;
    ASSERT_NE(GetObject((HGDIOBJ)brush, sizeof info, &info), 0);
    HWND second =
        CreateWindow("Morvane", "Morvane", WS_OVERLAPPEDWINDOW, 0, 0, 400, 350, nullptr, nullptr, AppInstance, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetClassWord(first, 0), 2);
    DestroyWindow(second);
    EXPECT_EQ(GetClassWord(first, 0), 1);
    EXPECT_NE(GetObject((HGDIOBJ)brush, sizeof info, &info), 0) << "the brush went with the second window";
    MainWindow = first;
    Close();
    EXPECT_EQ(GetObject((HGDIOBJ)brush, sizeof info, &info), 0) << "the brush outlived the last window";
}

}  // namespace
