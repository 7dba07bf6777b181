// What USER tells a host beyond the framebuffers, for hosts that ask: where the focused text
// field's caret is (SetTextCaret), and the title under a minimised window's icon
// (SetIconTitle). The headless host takes neither, so these tests run it with both entries
// set to recorders.
#include "tests/support/ui_harness.h"

#include <set>

namespace {

// Runs USER on a copy of the headless driver in which two entries append what they are told to one
// global record. The fixture starts the host, installs the copy, empties the record and creates a
// framed window; a test then changes the focus, the text, the activation or the minimised state
// and reads the newest entry. Caret entries are checked against pixels of the window's
// framebuffer, and one for surface 0 stands for no caret.
struct Told {
    std::vector<std::pair<HostSurface, HostRect>> carets;
    std::vector<std::pair<HostSurface, HostImage>> titles;
};
Told g_told;

void RecordCaret(HostSurface surface, const HostRect& caret) { g_told.carets.push_back({surface, caret}); }
void RecordTitle(HostSurface surface, const HostImage& title) { g_told.titles.push_back({surface, title}); }

struct HostHintsTest : UiFixture {
    // SetHost is given this object's address, so it belongs to the fixture and outlasts SetUp.
    HostDriver driver{};
    HWND window = nullptr;
    void SetUp() override
    {
        UiFixture::SetUp();
        // Copied once the base fixture has its host running, so the entries not replaced below
        // still act as that host's own.
        driver = Host();
        driver.SetTextCaret = RecordCaret;
        driver.SetIconTitle = RecordTitle;
        SetHost(&driver);
        // Emptied before the window is made, so nothing an earlier test recorded can satisfy a
        // check here.
        g_told = {};
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "HintsFrame";
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        ASSERT_TRUE(RegisterClass(&wc));
        window = CreateWindow("HintsFrame", "Hints", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 20, 300, 200, nullptr, nullptr,
            nullptr, nullptr);
        RunUntilIdle();
    }
    HostSurface Surface() { return WindowFromHandle(window)->surface; }
};

// The pixel the caret spot names, in the window's framebuffer (the headless host draws no
// frame of its own, so framebuffer and window coordinates are the same).
COLORREF PixelAt(HWND window, int x, int y)
{
    // A window context counts from the window's outer corner; a client context would be off by the
    // frame and caption.
    HDC dc = GetWindowDC(window);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return c;
}

TEST_F(HostHintsTest, TheFocusedFieldsCaretIsToldWhereItIsDrawnAndFollowsTypingAndTheFocus)
{
    HWND first = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 20, 30, 150, 22, window,
        (HMENU)1, nullptr, nullptr);
    HWND second = CreateWindow("EDIT", "x", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 20, 80, 150, 22, window,
        (HMENU)2, nullptr, nullptr);
    RunUntilIdle();
    EXPECT_TRUE(g_told.carets.empty()) << "no field has the focus yet";
    SetFocus(first);
    RunUntilIdle();
    ASSERT_FALSE(g_told.carets.empty());
    // Copied out of the vector: a later entry can reallocate it, and a reference into it would
    // dangle.
    auto [surface, caret] = g_told.carets.back();
    EXPECT_EQ(surface, Surface());
    EXPECT_EQ(caret.right - caret.left, 1);
    EXPECT_GT(caret.bottom - caret.top, 8);
    EXPECT_EQ(PixelAt(window, caret.left, caret.top), GetSysColor(COLOR_WINDOWTEXT)) << "the caret is drawn there";
    EXPECT_EQ(PixelAt(window, caret.left + 1, caret.top), GetSysColor(COLOR_WINDOW));
    PushText("ab");
    RunUntilIdle();
    HostRect typed = g_told.carets.back().second;
    EXPECT_GT(typed.left, caret.left) << "the caret moved on with the typing";
    EXPECT_EQ(PixelAt(window, typed.left, typed.top), GetSysColor(COLOR_WINDOWTEXT));
    SetFocus(second);
    RunUntilIdle();
    EXPECT_GT(g_told.carets.back().second.top, typed.top) << "the second field's caret, lower down";
    EXPECT_EQ(g_told.carets.back().first, Surface());
    // No idle run follows, so the end of the caret has to be told within the call itself.
    DestroyWindow(second);
    EXPECT_EQ(g_told.carets.back().first, 0u) << "a destroyed field's caret is gone";
    SetFocus(first);
    // The destroyed field's entry also had surface 0; the count proves that a new entry came with
    // this change of focus.
    size_t told = g_told.carets.size();
    SetFocus(window);
    ASSERT_GT(g_told.carets.size(), told);
    EXPECT_EQ(g_told.carets.back().first, 0u) << "the focus left the field for a window without a caret";
}

// The colours a title image holds, as 0xAARRGGBB (0 where the desktop shows).
std::set<uint32_t> Colours(const HostImage& image)
{
    return std::set<uint32_t>(image.pixels.begin(), image.pixels.end());
}

TEST_F(HostHintsTest, AMinimisedWindowsTitleIsHighlightedWhileItIsActiveAndFollowsItsText)
{
    const uint32_t navy = 0xff000080, white = 0xffffffff, black = 0xff000000;
    EXPECT_TRUE(g_told.titles.empty()) << "a window that is not minimised has no icon title";
    ShowWindow(window, SW_MINIMIZE);
    RunUntilIdle();
    ASSERT_FALSE(g_told.titles.empty());
    EXPECT_EQ(g_told.titles.back().first, Surface());
    const HostImage inactive = g_told.titles.back().second;
    EXPECT_NE(GetActiveWindow(), window);
    // The sets must match exactly, so even one blended pixel at a letter's edge would fail this.
    EXPECT_EQ(Colours(inactive), (std::set<uint32_t>{0, black})) << "its text straight on the desktop";
    EXPECT_LE(inactive.width, GetSystemMetrics(SM_CXICONSPACING));
    EXPECT_EQ(inactive.height, 13 + 2) << "one line of MS Sans Serif 8 point (13 pixels) and a pixel above and below";
    SetActiveWindow(window);
    const HostImage active = g_told.titles.back().second;
    EXPECT_EQ(Colours(active), (std::set<uint32_t>{navy, white})) << "highlighted as the active caption";
    EXPECT_EQ(active.height, inactive.height) << "one line, as the title fits";
    SetWindowText(window, "Hints with a title of several words");
    const HostImage longer = g_told.titles.back().second;
    // One line is 13 + 2 = 15 pixels high, which makes the bound 2 * 15 - 4 = 26; two lines of 13
    // with the same margins are 28 high and pass.
    EXPECT_GT(longer.height, 2 * active.height - 4) << "the active window's whole title, broken into lines";
    EXPECT_LE(longer.width, GetSystemMetrics(SM_CXICONSPACING));
    HWND other = CreateWindow("HintsFrame", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 200, 100, nullptr,
        nullptr, nullptr, nullptr);
    SetActiveWindow(other);
    EXPECT_EQ(g_told.titles.back().first, Surface());
    // The long text is still set, yet the height is back to 15 because the activation went to the
    // other window.
    EXPECT_EQ(g_told.titles.back().second.height, inactive.height) << "an inactive window's first line only";
    ShowWindow(window, SW_RESTORE);
    // Counted after the restore, so a title told while restoring does not matter.
    size_t told = g_told.titles.size();
    SetWindowText(window, "Restored");
    EXPECT_EQ(g_told.titles.size(), told) << "a restored window has no icon title to change";
}

}  // namespace
