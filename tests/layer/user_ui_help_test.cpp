// WinHelp and the viewer: the index topic first, links followed by Tab and Enter and by a
// click, Back, the viewer's own help, HELP_QUIT, and the viewer's message for a missing or
// malformed file, answered by Enter.
#include "tests/support/ui_harness.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Opens the help viewer through WinHelp and steers it with queued keys and mouse events, checking
// the topic title and the scroll position. Each test gets three small help files in a temporary
// folder named after the process id, so that parallel runs keep apart, and reaches them as drive
// H. Teardown goes in reverse order: HELP_QUIT closes a viewer that a test left open, then the
// drive is unmapped, and only then is the folder deleted.
struct HelpTest : UiFixture {
    std::filesystem::path folder;
    void SetUp() override
    {
        UiFixture::SetUp();
        folder = std::filesystem::temp_directory_path() / ("morvane_help_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "good.hlp") << "@topic index Contents\n- {Second topic|second}\n"
                                              "@topic second The second\nBack to the {index|index}.\n";
        std::ofstream(folder / "bad.hlp") << "no topic here\n";
        std::ofstream longFile(folder / "long.hlp");
        longFile << "@topic index Long\n{Go to the end|end}\n";
        for (int i = 0; i < 80; ++i) longFile << "\nParagraph " << i << ".\n";
        longFile << "@topic end The end\nDone.\n";
        ASSERT_TRUE(KernelMapDrive('H', folder.string()));
    }
    void TearDown() override
    {
        WinHelp(nullptr, nullptr, HELP_QUIT, 0);
        KernelUnmapDrive('H');
        std::filesystem::remove_all(folder);
        UiFixture::TearDown();
    }
};

TEST_F(HelpTest, IndexFirstThenLinksAndBack)
{
    ASSERT_TRUE(WinHelp(nullptr, "H:\\good.hlp", HELP_INDEX, 0));
    HWND viewer = HelpViewerWindow();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(HelpViewerTopicTitle(), "Contents");
    EXPECT_EQ(TextOf(viewer), "Help - good.hlp");
    // Queued keys go to the window with the focus. Tab then selects the topic's only link and
    // Enter follows it.
    SetFocus(viewer);
    PushKey(VK_TAB, '\t');
    PushKey(VK_RETURN, '\r');
    RunUntilIdle();
    EXPECT_EQ(HelpViewerTopicTitle(), "The second");
    PushKey(VK_BACK, 8);
    RunUntilIdle();
    EXPECT_EQ(HelpViewerTopicTitle(), "Contents");
    EXPECT_TRUE(WinHelp(nullptr, nullptr, HELP_QUIT, 0));
    EXPECT_EQ(HelpViewerWindow(), nullptr);
}

TEST_F(HelpTest, LongTopicsScrollByKeysAndTheScrollBar)
{
    ASSERT_TRUE(WinHelp(nullptr, "H:\\long.hlp", HELP_INDEX, 0));
    HWND viewer = HelpViewerWindow();
    SetFocus(viewer);
    PushKey(VK_NEXT);
    RunUntilIdle();
    int page = HelpViewerScroll();
    EXPECT_GT(page, 5);
    PushKey(VK_UP);
    RunUntilIdle();
    // The position counts lines: one press of the up arrow takes off exactly 1.
    EXPECT_EQ(HelpViewerScroll(), page - 1);
    PushKey(VK_END);
    // The second End must change nothing, as the first already reaches the bottom.
    PushKey(VK_END);
    RunUntilIdle();
    int last = HelpViewerScroll();
    PushKey(VK_DOWN);  // nothing below the end
    RunUntilIdle();
    EXPECT_EQ(HelpViewerScroll(), last);
    // Drag the scroll box from the bottom to the top of the bar.
    RECT client;
    GetClientRect(viewer, &client);
    // Both points lie 8 pixels inside the right edge, on the scroll bar. The first is one arrow
    // button and 8 pixels above the bottom, where the scroll box rests after End; the drag
    // finishes at the very top, which must give position 0.
    POINT box{client.right - 8, client.bottom - GetSystemMetrics(SM_CXVSCROLL) - 8}, top{client.right - 8, 0};
    ClientToScreen(viewer, &box);
    ClientToScreen(viewer, &top);
    HeadlessMoveMouse(box.x, box.y);
    HeadlessPressButton();
    HeadlessMoveMouse(top.x, top.y);
    HeadlessReleaseButton();
    RunUntilIdle();
    EXPECT_EQ(HelpViewerScroll(), 0);
    // The drag captures the mouse, and releasing the button must give it up.
    EXPECT_EQ(GetCapture(), nullptr);
    // A click on the link of the first line follows it.
    PushClickIn(viewer, 20, 28 + 4 + 2 * 16 + 6);
    RunUntilIdle();
    EXPECT_EQ(HelpViewerTopicTitle(), "The end");
}

TEST_F(HelpTest, TheViewersOwnHelp)
{
    // With HELP_HELPONHELP no file is named; the viewer shows its built-in topic.
    ASSERT_TRUE(WinHelp(nullptr, nullptr, HELP_HELPONHELP, 0));
    EXPECT_EQ(HelpViewerTopicTitle(), "Using Help");
    EXPECT_EQ(TextOf(HelpViewerWindow()), "Help - Using Help");
}

TEST_F(HelpTest, MissingAndMalformedFilesGetTheViewersMessage)
{
    struct Case {
        const char* path;
        const char* start;
    } cases[] = {{"H:\\none.hlp", "Unable to open the help file none.hlp."},
        {"H:\\bad.hlp", "The file bad.hlp is not a help file"}};
    for (const Case& c : cases) {
        std::string shown;
        // WinHelp does not return until its message box is answered, so the callback must be set
        // up first. It reads the text while the box is open, then queues the Enter that closes it.
        Then([&] {
            HWND box = TopModalWindow();
            // 0xFFFF is the id -1 of a static text seen as 16 bits.
            shown = box ? TextOf(GetDlgItem(box, 0xFFFF)) : "";
            PushKey(VK_RETURN, '\r');
        });
        EXPECT_FALSE(WinHelp(nullptr, c.path, HELP_INDEX, 0));
        // rfind from position 0 can match only at the start, so this is a prefix test; the rest of
        // the message is left open.
        EXPECT_EQ(shown.rfind(c.start, 0), 0u) << shown;
        EXPECT_EQ(HelpViewerWindow(), nullptr);
    }
}

}  // namespace
