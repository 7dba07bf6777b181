// The test program run in process on the headless host, driven by input only: its menu by
// keys and mouse, its accelerators (the grayed one silent), its dialog with every control,
// its message box, its owner-drawn button and the clipboard in both directions.
#include "tests/testapp/testapp.h"
#include "tests/support/ui_harness.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

struct TestAppRun : UiFixture {
    int exitCode = -1;
    // Runs the program until the steps and the input are used up.
    void Run()
    {
        exitCode =
            TestAppMain(reinterpret_cast<HINSTANCE>(uintptr_t{1}), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
    }
    std::string Status() { return TextOf(GetDlgItem(TestApp.main, IDC_T_STATUS)); }
};

TEST_F(TestAppRun, TheDialogByMenuKeys)
{
    PushChord(HostAlt, 'F', 'f');
    PushText("d");  // "&Dialog..."
    Then([] {
        HWND dialog = TopModalWindow();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(TextOf(dialog), "Test Dialog");
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_T_NAME));  // the procedure put it there
        EXPECT_FALSE(IsWindowEnabled(TestApp.main));
        PushText("Ann");               // replaces the selected "Hello"
        PushChord(HostAlt, 'M', 'm');  // the manual check box: the program checks it
        PushChord(HostAlt, 'T', 't');  // radio Two
        PushChord(HostAlt, 'I', 'i');  // the label gives the focus to the list
        PushText("c");                 // first letter: Cherry
        PushKey(VK_RETURN, '\r');
    });
    Then([] { PostMessage(TestApp.main, WM_CLOSE, 0, 0); });
    Run();
    EXPECT_EQ(exitCode, 0);
}

TEST_F(TestAppRun, DialogResultsReachTheStatusLine)
{
    std::string status;
    PushChord(HostControl, 'D');
    Then([] {
        PushText("Ann");
        PushChord(HostAlt, 'M', 'm');
        PushChord(HostAlt, 'T', 't');
        PushChord(HostAlt, 'I', 'i');
        PushText("c");
        PushKey(VK_RETURN, '\r');
    });
    Then([&] { status = TextOf(GetDlgItem(TestApp.main, IDC_T_STATUS)); });
    Run();
    EXPECT_EQ(status, "Dialog OK: name=Ann, manual=1, auto=0, radio=Two, item=Cherry");
    EXPECT_TRUE(IsWindowEnabled(TestApp.main));
}

TEST_F(TestAppRun, EscapeCancelsTheDialog)
{
    PushChord(HostControl, 'D');
    Then([] { PushKey(VK_ESCAPE, 27); });
    Then([] {});
    Run();
    EXPECT_EQ(Status(), "Dialog cancelled");
}

TEST_F(TestAppRun, TheMessageBoxAnswersByKey)
{
    std::string caption, text;
    PushChord(HostControl, 'M');
    Then([&] {
        HWND box = TopModalWindow();
        ASSERT_NE(box, nullptr);
        caption = TextOf(box);
        text = TextOf(GetDlgItem(box, 0xFFFF));
        PushText("n");
    });
    Then([] {});
    Run();
    EXPECT_EQ(caption, "USER Test");
    EXPECT_EQ(text, "Save the changes to the test?");
    EXPECT_EQ(Status(), "Answer: No");
}

TEST_F(TestAppRun, TheGrayedAcceleratorIsSilent)
{
    PushChord(HostControl, 'G');
    Then([] {});
    Run();
    EXPECT_EQ(TestApp.lastCommand, 0);
    EXPECT_EQ(Status(), "Ready");
    EXPECT_EQ(GetMenuState(GetMenu(TestApp.main), IDM_T_GRAYED, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
}

TEST_F(TestAppRun, TheCheckedItemTogglesByMouse)
{
    Then([] {
        std::vector<RECT> bar = MenuBarItemsOnScreen(TestApp.main);
        PushClick((bar[1].left + bar[1].right) / 2, (bar[1].top + bar[1].bottom) / 2);
    });
    Then([] {
        const MenuTracking* t = CurrentMenuTracking();
        ASSERT_NE(t, nullptr);
        RECT popup;
        GetWindowRect(t->popupWindow, &popup);
        PushClick(popup.left + 20, popup.bottom - 6);  // the last item, "Checked item"
    });
    Then([] {});
    Run();
    EXPECT_EQ(TestApp.lastCommand, IDM_T_CHECKED);
    EXPECT_EQ(GetMenuState(GetMenu(TestApp.main), IDM_T_CHECKED, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

TEST_F(TestAppRun, TheOwnerDrawnButtonCountsClicks)
{
    Then([] {
        PushClickIn(TestApp.drawButton, 30, 16);
        PushClickIn(TestApp.drawButton, 30, 16);
    });
    Then([] {});
    Run();
    EXPECT_EQ(TestApp.clicks, 2);
    EXPECT_EQ(TextOf(GetDlgItem(TestApp.main, IDC_T_CLICKS)), "Clicks: 2");
    EXPECT_EQ(TestApp.drawItemActions & (ODA_DRAWENTIRE | ODA_SELECT), ODA_DRAWENTIRE | ODA_SELECT);
}

TEST_F(TestAppRun, TextGoesToTheHostClipboardAndBack)
{
    PushChord(HostControl, VK_INSERT);  // Copy text: "Hello"
    Then([] {
        EXPECT_TRUE(Headless().clipboardHasText);
        EXPECT_EQ(Headless().clipboardText, "Hello");
        HeadlessOtherProgramCopiesText("from another program");
        PushChord(HostShift, VK_INSERT);  // Paste text
    });
    Then([] {});
    Run();
    EXPECT_EQ(TextOf(GetDlgItem(TestApp.main, IDC_T_EDIT)), "from another program");
}

TEST_F(TestAppRun, PicturesGoToTheHostClipboardAndBack)
{
    PushChord(HostAlt, 'E', 'e');
    PushText("r");  // Copy picture
    Then([] {
        HeadlessState& h = Headless();
        ASSERT_TRUE(h.clipboardHasImage);
        EXPECT_EQ(h.clipboardImage.width, 32);
        EXPECT_EQ(h.clipboardImage.pixels[1 * 32 + 2], 0x800000u);  // the grid's dark red
        HostImage other{2, 1, {0x00FF00, 0x0000FF}};
        HeadlessOtherProgramCopiesImage(other);
        PushChord(HostAlt, 'E', 'e');
        PushText("i");  // Paste picture
    });
    Then([] {});
    Run();
    EXPECT_EQ(Status(), "Pasted picture 2x1");
    HDC dc = GetDC(TestApp.main);
    EXPECT_EQ(GetPixel(dc, 10, 100), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 41, 131), RGB(0, 0, 255));
    ReleaseDC(TestApp.main, dc);
}

TEST_F(TestAppRun, TheFileListEntersAFolderByDoubleClick)
{
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / ("testapp_files_" + std::to_string(::getpid()));
    fs::create_directories(folder / "Icons");
    std::ofstream(folder / "Icons" / "inside.ico") << "x";
    ASSERT_TRUE(KernelMapDrive('C', folder.string()));
    ASSERT_TRUE(KernelSetCurrentDrive('C'));
    ASSERT_TRUE(KernelSetCurrentDirectory("C:\\"));
    std::string afterClick, directory, firstEntry;
    auto clickEntry = [](const char* entry, bool twice) {
        HWND list = GetDlgItem(TopModalWindow(), IDC_T_FILES);
        int index =
            static_cast<int>(SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(entry)));
        int h = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
        int row = index - static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
        PushClickIn(list, 10, row * h + h / 2, twice);
    };
    PushChord(HostControl, 'D');
    Then([&] { clickEntry("[Icons]", false); });
    Then([&] {
        afterClick = TextOf(GetDlgItem(TopModalWindow(), IDC_T_NAME));
        clickEntry("[Icons]", true);
    });
    Then([&] {
        HWND dialog = TopModalWindow();
        directory = TextOf(GetDlgItem(dialog, IDC_T_DIR));
        char text[64] = "";
        SendDlgItemMessage(dialog, IDC_T_FILES, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
        firstEntry = text;
        PushKey(VK_ESCAPE, 27);
    });
    Then([] {});
    Run();
    EXPECT_EQ(afterClick, "Icons\\*.*");
    EXPECT_EQ(directory, "C:\\Icons");
    EXPECT_EQ(firstEntry, "[..]");
    KernelSetCurrentDrive('Z');
    KernelUnmapDrive('C');
    fs::remove_all(folder);
}

TEST_F(TestAppRun, ExitEndsTheProgram)
{
    PushChord(HostAlt, 'F', 'f');
    PushText("x");
    Run();
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(IsWindow(TestApp.main));
}

}  // namespace
