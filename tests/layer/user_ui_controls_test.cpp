// The standard controls on a plain window, driven by input: push buttons and owner-drawn
// buttons (capture, pressed look, a click only on a release over it), the edit field
// (typing, keys, selection, the clipboard) and the list box (messages, out-of-range
// indices, mouse and keyboard selection and their notifications), and DlgDirList.
#include "tests/support/ui_harness.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// These tests work the standard controls as children of one parent window, through queued mouse
// and keyboard input and direct messages. ParentProc stores the WM_COMMAND notices and WM_DRAWITEM
// requests that the controls send up, in g_notices and g_draws. Make creates a control and empties
// both logs, so a test sees only what its own input caused. Pushed input takes effect when
// RunUntilIdle runs, so checks on its results come after that call, while SendMessage answers at
// once. The last tests cover directory listings, shortened paths and calls given bad handles.
struct Notice {
    int id;
    int code;
};
std::vector<Notice> g_notices;
// Whole structures are copied, because the pointer in lParam is good only while the message is
// handled.
std::vector<DRAWITEMSTRUCT> g_draws;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Here wParam is the control's id and the high word of lParam its notification code; Count
    // relies on that split.
    if (message == WM_COMMAND) g_notices.push_back(Notice{static_cast<int>(wParam), HIWORD(lParam)});
    if (message == WM_DRAWITEM) g_draws.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    return DefWindowProc(window, message, wParam, lParam);
}

struct ControlsTest : UiFixture {
    HWND parent = nullptr;
    void SetUp() override
    {
        UiFixture::SetUp();
        WNDCLASS wc{};
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "ControlParent";
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        ASSERT_TRUE(RegisterClass(&wc));
        parent = CreateWindow("ControlParent", "Controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400, nullptr,
            nullptr, nullptr, nullptr);
        RunUntilIdle();
        g_notices.clear();
        g_draws.clear();
    }
    // Both logs are emptied after the control has settled, which also drops notices from controls
    // made earlier. Make every control a test needs before pushing the input it counts.
    HWND Make(LPCSTR cls, LPCSTR text, DWORD style, int id, int x, int y, int w, int h)
    {
        // For a child window the menu argument carries the control id, hence the cast of id to
        // HMENU.
        HWND c = CreateWindow(
            cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, (HMENU)(intptr_t)id, nullptr, nullptr);
        RunUntilIdle();
        g_notices.clear();
        g_draws.clear();
        return c;
    }
    int Count(int id, int code)
    {
        int n = 0;
        // Each comparison yields 0 or 1, so the sum is the number of notices matching both id and
        // code.
        for (const Notice& notice : g_notices) n += notice.id == id && notice.code == code;
        return n;
    }
};

// ---- Buttons -------------------------------------------------------------------------------

TEST_F(ControlsTest, AClickIsAReleaseOverTheButton)
{
    HWND button = Make("button", "Press", BS_PUSHBUTTON, 5, 10, 10, 80, 24);
    PushClickIn(button, 40, 12);
    RunUntilIdle();
    EXPECT_EQ(Count(5, BN_CLICKED), 1);
    // Pressed, dragged away and released outside: no click, and the mouse is given back.
    POINT inside{40, 12}, outside{300, 200};
    // The mouse is moved in screen coordinates, while the points are given relative to the button.
    ClientToScreen(button, &inside);
    ClientToScreen(button, &outside);
    HeadlessMoveMouse(inside.x, inside.y);
    HeadlessPressButton();
    HeadlessMoveMouse(outside.x, outside.y);
    HeadlessReleaseButton();
    RunUntilIdle();
    // The log is not emptied between the steps, so an unchanged total of 1 means the release
    // outside sent nothing. The space bar then brings it to 2.
    EXPECT_EQ(Count(5, BN_CLICKED), 1);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), button);  // a press gives a button the focus
    PushKey(VK_SPACE, ' ');
    RunUntilIdle();
    EXPECT_EQ(Count(5, BN_CLICKED), 2);
}

TEST_F(ControlsTest, OwnerDrawnButtonsAskTheirParent)
{
    HWND button = Make("button", "", BS_OWNERDRAW, 7, 10, 10, 32, 32);
    // Make has thrown away the drawing done at creation, so a fresh request has to be provoked.
    InvalidateRect(button, nullptr, FALSE);
    RunUntilIdle();
    ASSERT_FALSE(g_draws.empty());
    EXPECT_EQ(g_draws.back().itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
    EXPECT_EQ(g_draws.back().CtlType, static_cast<UINT>(ODT_BUTTON));
    EXPECT_EQ(g_draws.back().CtlID, 7u);
    EXPECT_EQ(g_draws.back().hwndItem, button);
    EXPECT_EQ(g_draws.back().rcItem.right, 32);
    g_draws.clear();
    POINT p{16, 16};
    ClientToScreen(button, &p);
    HeadlessMoveMouse(p.x, p.y);
    HeadlessPressButton();
    // Run with the button still down, so that the capture and the pressed look can be seen in the
    // middle of a click.
    RunUntilIdle();
    EXPECT_EQ(GetCapture(), button);
    // One press asks for several drawings, so the log is searched for each action instead of
    // relying on their order.
    bool selected = false, focus = false;
    for (const DRAWITEMSTRUCT& d : g_draws) {
        if (d.itemAction == ODA_SELECT && (d.itemState & ODS_SELECTED)) selected = true;
        if (d.itemAction == ODA_FOCUS && (d.itemState & ODS_FOCUS)) focus = true;
    }
    EXPECT_TRUE(selected);
    EXPECT_TRUE(focus);
    g_draws.clear();
    HeadlessReleaseButton();
    RunUntilIdle();
    ASSERT_FALSE(g_draws.empty());
    // The last request after the release is a selection change with ODS_SELECTED clear: the button
    // is drawn up again.
    EXPECT_EQ(g_draws.back().itemAction, static_cast<UINT>(ODA_SELECT));
    EXPECT_EQ(g_draws.back().itemState & ODS_SELECTED, 0u);
    EXPECT_EQ(Count(7, BN_CLICKED), 1);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ControlsTest, CheckBoxesManualAndAutomatic)
{
    HWND manual = Make("button", "Manual", BS_CHECKBOX, 1, 10, 10, 100, 16);
    HWND automatic = Make("button", "Auto", BS_AUTOCHECKBOX, 2, 10, 30, 100, 16);
    PushClickIn(manual, 5, 8);
    PushClickIn(automatic, 5, 8);
    RunUntilIdle();
    // BS_CHECKBOX leaves its mark to the parent, which here only logs the click, so the state
    // stays 0 until BM_SETCHECK. BS_AUTOCHECKBOX flips its own.
    EXPECT_EQ(SendMessage(manual, BM_GETCHECK, 0, 0), 0);  // it only tells its parent
    EXPECT_EQ(SendMessage(automatic, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(Count(1, BN_CLICKED), 1);
    SendMessage(manual, BM_SETCHECK, 1, 0);
    EXPECT_EQ(SendMessage(manual, BM_GETCHECK, 0, 0), 1);
}

// ---- The edit field --------------------------------------------------------------------------

TEST_F(ControlsTest, EditTypingKeysAndSelection)
{
    HWND edit = Make("edit", "", WS_BORDER | ES_AUTOHSCROLL, 3, 10, 10, 120, 20);
    SetFocus(edit);
    PushText("hello world");
    PushKey(VK_HOME);
    PushChord(HostShift, VK_RIGHT);
    PushChord(HostShift, VK_RIGHT);
    PushText("J");  // replaces "he"
    // Home and two Shift+Right select "he", so J gives "Jllo world". Backspace at the end leaves
    // "Jllo worl", and Left then Delete removes the last l: "Jllo wor".
    PushKey(VK_END);
    PushKey(VK_BACK, 8);
    PushKey(VK_LEFT);
    PushKey(VK_DELETE);
    RunUntilIdle();
    EXPECT_EQ(TextOf(edit), "Jllo wor");
    // Eleven typed characters, the J and two deletions make about fourteen changes; the loose
    // bound does not fix how replacing a selection is counted.
    EXPECT_GT(Count(3, EN_CHANGE), 10);
    // The selection travels in lParam, start in the low word and end in the high word, and
    // EM_GETSEL packs its answer the same way.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(2, 5));
    LRESULT sel = SendMessage(edit, EM_GETSEL, 0, 0);
    EXPECT_EQ(LOWORD(sel), 2);
    EXPECT_EQ(HIWORD(sel), 5);
    // An end beyond the text is cut back to its length, the 8 characters of "Jllo wor".
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));  // everything
    sel = SendMessage(edit, EM_GETSEL, 0, 0);
    EXPECT_EQ(HIWORD(sel), 8);
}

TEST_F(ControlsTest, EditClipboardKeys)
{
    HWND edit = Make("edit", "copy me", WS_BORDER | ES_AUTOHSCROLL, 3, 10, 10, 120, 20);
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 4));
    PushChord(HostControl, VK_INSERT);  // copy "copy"
    // End also drops the selection; without it the paste would replace "copy" instead of adding to
    // the end.
    PushKey(VK_END);
    PushChord(HostShift, VK_INSERT);  // paste at the end
    RunUntilIdle();
    EXPECT_EQ(TextOf(edit), "copy mecopy");
    // Characters 0 to 5 are "copy " with its space, so "copy mecopy" becomes "mecopy".
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 5));
    PushChord(HostShift, VK_DELETE);  // cut "copy "
    RunUntilIdle();
    EXPECT_EQ(TextOf(edit), "mecopy");
    ASSERT_TRUE(OpenClipboard(parent));
    HANDLE data = GetClipboardData(CF_TEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock((HGLOBAL)data)), "copy ");
    // The handle belongs to the clipboard, so it is unlocked but not freed here.
    GlobalUnlock((HGLOBAL)data);
    EmptyClipboard();
    CloseClipboard();
    SendMessage(edit, WM_PASTE, 0, 0);  // nothing there: nothing changes
    EXPECT_EQ(TextOf(edit), "mecopy");
}

TEST_F(ControlsTest, EditUndoTakesTheLastChangeBackAndForth)
{
    HWND edit = Make("edit", "start", WS_BORDER | ES_AUTOHSCROLL, 3, 10, 10, 120, 20);
    SetFocus(edit);
    // Text given at creation is no change to undo.
    EXPECT_EQ(SendMessage(edit, EM_CANUNDO, 0, 0), FALSE);  // nothing typed yet
    PushKey(VK_END);
    PushText("x");
    RunUntilIdle();
    EXPECT_EQ(TextOf(edit), "startx");
    EXPECT_EQ(SendMessage(edit, EM_CANUNDO, 0, 0), TRUE);
    PushChord(HostAlt, VK_BACK);  // Alt+Backspace undoes
    RunUntilIdle();
    EXPECT_EQ(TextOf(edit), "start");
    // There is one level of undo, and undoing is itself a change, so a second undo brings the x
    // back.
    SendMessage(edit, EM_UNDO, 0, 0);  // and again takes the undo back
    EXPECT_EQ(TextOf(edit), "startx");
    // Replacing the whole text by SetWindowText forgets the undo, so EM_UNDO afterwards leaves
    // "fresh" alone.
    SetWindowText(edit, "fresh");
    EXPECT_EQ(SendMessage(edit, EM_CANUNDO, 0, 0), FALSE);
    SendMessage(edit, EM_UNDO, 0, 0);
    EXPECT_EQ(TextOf(edit), "fresh");
}

TEST_F(ControlsTest, EditGivenMoreThanItsLimit)
{
    HWND edit = Make("edit", "", WS_BORDER | ES_AUTOHSCROLL, 3, 10, 10, 120, 20);
    SendMessage(edit, EM_LIMITTEXT, 4, 0);
    // Nine characters meet a limit of 4: the first four go in, and the parent is told once that
    // the rest did not fit.
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("123456789"));
    EXPECT_EQ(TextOf(edit), "1234");
    EXPECT_EQ(Count(3, EN_MAXTEXT), 1);
    std::string longText(5000, 'z');
    SetWindowText(edit, longText.c_str());  // the limit binds what the user enters, not this
    EXPECT_EQ(GetWindowTextLength(edit), 5000);
    char small[8];
    // Eight bytes hold seven characters and the terminating null, and the count returned leaves
    // the null out.
    EXPECT_EQ(GetWindowText(edit, small, sizeof small), 7);
    EXPECT_STREQ(small, "zzzzzzz");
}

// ---- The list box ------------------------------------------------------------------------------

TEST_F(ControlsTest, ListBoxMessagesAndBadIndices)
{
    HWND list = Make("listbox", "", LBS_STANDARD, 4, 10, 10, 120, 100);
    // LBS_STANDARD sorts, so the rows become apple 0, fig 1, pear 2, and the indices below count
    // in that order.
    for (const char* text : {"pear", "apple", "fig"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    char text[32];
    // The rows run in order on the same list, so their order matters. Selecting 7 fails and leaves
    // nothing selected, which the next row checks, before 2 is selected and read back. The first
    // index past the end, 3, and -1 are both refused.
    struct Case {
        UINT message;
        WPARAM wParam;
        LRESULT result;
        // clang-format off
    } cases[] = {
        {LB_GETCOUNT, 0, 3},        {LB_GETTEXTLEN, 0, 5},       {LB_GETTEXTLEN, 3, LB_ERR},
        {LB_GETTEXTLEN, WPARAM(-1), LB_ERR}, {LB_SETCURSEL, 7, LB_ERR}, {LB_GETCURSEL, 0, LB_ERR},
        {LB_DELETESTRING, 9, LB_ERR}, {LB_SETCURSEL, 2, 2},      {LB_GETCURSEL, 0, 2},
        {LB_GETITEMDATA, 5, LB_ERR}, {LB_SETTOPINDEX, 40, LB_ERR},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(SendMessage(list, c.message, c.wParam, 0), c.result) << std::hex << c.message;
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_STREQ(text, "apple");
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(text)), LB_ERR);
    // A start of -1 searches from the first row. The match is by prefix and ignores case: "P"
    // finds pear at 2, and "f" selects fig at 1.
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("P")), 2);
    EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("f")), 1);
    EXPECT_EQ(SendMessage(list, LB_RESETCONTENT, 0, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ControlsTest, ListBoxSelectsByMouseAndKeys)
{
    HWND list = Make("listbox", "", LBS_STANDARD, 4, 10, 10, 120, 100);
    for (int i = 0; i < 30; ++i) {
        char text[16];
        // Two digits keep the sorted order the same as the numeric one; unpadded, "item 10" would
        // sort before "item 2".
        std::snprintf(text, sizeof text, "item %02d", i);
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    int h = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    RECT shown;
    GetClientRect(list, &shown);
    EXPECT_EQ(shown.bottom % h, 0) << "a list box shows whole rows";
    // One and a half row heights down is the middle of row 1, whatever the font's height.
    PushClickIn(list, 20, h + h / 2);  // the second row
    RunUntilIdle();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Count(4, LBN_SELCHANGE), 1);
    PushClickIn(list, 20, h + h / 2, true);  // a double click
    RunUntilIdle();
    EXPECT_EQ(Count(4, LBN_DBLCLK), 1);
    PushKey(VK_DOWN);
    PushKey(VK_END);
    RunUntilIdle();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 29);
    EXPECT_GT(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);  // scrolled to show it
    PushKey(VK_HOME);
    RunUntilIdle();
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
    // The first click, Down, End and Home each changed the selection once; the double click fell
    // on the row already selected and added nothing.
    EXPECT_EQ(Count(4, LBN_SELCHANGE), 4);
    // The scroll bar's down arrow scrolls without changing the selection.
    RECT client;
    GetClientRect(list, &client);
    // Four pixels in from the bottom-right corner of the client rectangle lies on the arrow. One
    // click moves the top row from 0 to 1, while row 0 stays selected.
    PushClickIn(list, client.right - 4, client.bottom - 4);
    RunUntilIdle();
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
}

// ---- Directory listings ---------------------------------------------------------------------

TEST_F(ControlsTest, DlgDirListAndDlgDirSelect)
{
    namespace fs = std::filesystem;
    // The process id keeps test programs running at the same time out of each other's directory.
    fs::path root = fs::temp_directory_path() / ("morvane_dlgdir_" + std::to_string(::getpid()));
    fs::create_directories(root / "Icons");
    std::ofstream(root / "one.ico") << "x";
    std::ofstream(root / "two.txt") << "x";
    std::ofstream(root / ".hidden.ico") << "x";
    // Drive D stands for the temporary directory. It must be mapped and made current before the
    // listings, whose specifications name no drive.
    ASSERT_TRUE(KernelMapDrive('D', root.string()));
    ASSERT_TRUE(KernelSetCurrentDrive('D'));
    ASSERT_TRUE(KernelSetCurrentDirectory("D:\\"));
    HWND files = Make("listbox", "", LBS_STANDARD, 20, 10, 10, 120, 100);
    HWND folders = Make("listbox", "", LBS_STANDARD, 21, 140, 10, 120, 100);
    HWND where = Make("static", "", SS_LEFT, 22, 10, 120, 300, 16);
    // DlgDirList takes a writable buffer, so the specification is an array and not a literal;
    // without a directory part it comes back unchanged.
    char spec[64] = "*.ico";
    EXPECT_TRUE(DlgDirList(parent, spec, 20, 22, 0));
    EXPECT_STREQ(spec, "*.ico");
    // Only one.ico counts: two.txt does not match, and a name beginning with a dot is hidden until
    // DDL_HIDDEN asks for it, which makes two.
    EXPECT_EQ(SendMessage(files, LB_GETCOUNT, 0, 0), 1);  // hidden names stay hidden
    EXPECT_EQ(TextOf(where), "D:\\");
    char withHidden[8] = "*.ico";
    // A static id of 0 means that no control is to show the directory.
    EXPECT_TRUE(DlgDirList(parent, withHidden, 20, 0, DDL_HIDDEN));
    EXPECT_EQ(SendMessage(files, LB_GETCOUNT, 0, 0), 2);
    char all[8] = "*.*";
    // DDL_EXCLUSIVE leaves ordinary files out, so one.ico must be missing although *.* matches it.
    EXPECT_TRUE(DlgDirList(parent, all, 21, 0, DDL_EXCLUSIVE | DDL_DRIVES | DDL_DIRECTORY));
    char text[64];
    std::vector<std::string> shown;
    for (int i = 0; i < SendMessage(folders, LB_GETCOUNT, 0, 0); ++i) {
        SendMessage(folders, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        shown.push_back(text);
    }
    EXPECT_NE(std::find(shown.begin(), shown.end(), "[Icons]"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "[-d-]"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "one.ico"), shown.end());
    // A folder comes back with a backslash and a drive with a colon, so a pattern can be appended
    // directly: "Icons\\" and "*.ico" make the specification used further down. TRUE marks these
    // two kinds, FALSE a plain file.
    struct Case {
        HWND list;
        const char* entry;
        const char* out;
        BOOL folder;
    } cases[] = {
        {folders, "[Icons]", "Icons\\", TRUE}, {folders, "[-d-]", "d:", TRUE}, {files, "one.ico", "one.ico", FALSE}};
    for (const Case& c : cases) {
        SendMessage(c.list, LB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(c.entry));
        EXPECT_EQ(DlgDirSelect(parent, text, GetDlgCtrlID(c.list)), c.folder) << c.entry;
        EXPECT_STREQ(text, c.out);
    }
    char tiny[4];
    EXPECT_FALSE(DlgDirSelectEx(parent, tiny, sizeof tiny, 20));  // never cut
    char sub[32] = "Icons\\*.ico";
    EXPECT_TRUE(DlgDirList(parent, sub, 20, 22, 0));
    // The directory part of the specification is entered, as the static shows, and the empty
    // folder gives an empty list, not a failure.
    EXPECT_EQ(TextOf(where), "D:\\Icons");
    EXPECT_EQ(SendMessage(files, LB_GETCOUNT, 0, 0), 0);
    char missing[32] = "Nowhere\\*.ico";
    // A directory that does not exist makes the call itself fail, unlike one with no matching
    // files.
    EXPECT_FALSE(DlgDirList(parent, missing, 20, 22, 0));
    KernelUnmapDrive('D');
    fs::remove_all(root);
}

// A path too wide for its SS_PATHELLIPSIS static shows its drive and its last folders with
// "..." between them: drawn as a plain static draws the shortened text.
TEST_F(ControlsTest, APathTooWideShowsItsDriveAndLastFolders)
{
    const char path[] = "D:\\aaaaaaaaaa\\bbbbbbbbbb\\two\\three";
    HDC dc = GetDC(parent);
    // The widths must be measured in the font the statics draw with, since the cases below turn on
    // a single pixel.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    auto width = [&](const char* text) { return (int)LOWORD(GetTextExtent(dc, text, lstrlen(text))); };
    // Wide enough for the whole path, nothing is cut; at exactly the width of the shortened text
    // both last folders stay, and one pixel less drops "two". At 4 pixels nothing more is given
    // up: drive and last folder stay and are clipped.
    struct {
        int width;
        const char* shown;
    } cases[] = {
        {width(path), path},
        {width("D:\\...\\two\\three"), "D:\\...\\two\\three"},
        {width("D:\\...\\two\\three") - 1, "D:\\...\\three"},
        {4, "D:\\...\\three"},
    };
    ReleaseDC(parent, dc);
    for (const auto& c : cases) {
        HWND fitted = Make("static", path, SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, 30, 10, 10, c.width, 16);
        // This control shows the expected text at the same size, 30 pixels lower so that the two
        // do not overlap. Without word wrap a text too wide is clipped, as in the fitted one.
        HWND plain = Make("static", c.shown, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 31, 10, 40, c.width, 16);
        HDC a = GetDC(fitted), b = GetDC(plain);
        int differing = 0;
        // Every pixel of the two 16-row areas is compared, so a different cut or a shifted text
        // shows up in the count.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < c.width; ++x) differing += GetPixel(a, x, y) != GetPixel(b, x, y);
        ReleaseDC(fitted, a);
        ReleaseDC(plain, b);
        EXPECT_EQ(differing, 0) << c.shown << " in " << c.width << " pixels";
        EXPECT_EQ(TextOf(fitted), path);  // the text itself stays whole
        // Both go before the next round, which uses the same ids and places again.
        DestroyWindow(fitted);
        DestroyWindow(plain);
    }
}

}  // namespace

namespace {

// Calls given what is not there answer as Windows does, with an error value.
TEST_F(ControlsTest, BadHandlesAndArgumentsGiveErrorReturns)
{
    HWND list = Make("listbox", "", LBS_STANDARD, 4, 10, 10, 120, 100);
    // From here id 4 names no control, and the calls below that look it up in the parent have
    // nothing to find.
    DestroyWindow(list);
    // The answer is 0 and not LB_ERR, because no list box is left to give its own error.
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);  // a message to a destroyed window
    EXPECT_EQ(SendDlgItemMessage(parent, 4, LB_GETCOUNT, 0, 0), 0);
    // The buffer starts as "x", so the check below proves that the failed call emptied it.
    char text[8] = "x";
    EXPECT_EQ(GetDlgItemText(parent, 4, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(DlgDirList(parent, text, 4, 0, 0));
    EXPECT_FALSE(DlgDirSelect(parent, text, 4));
    EXPECT_FALSE(CheckDlgButton(parent, 4, 1));
    EXPECT_EQ(LoadBitmap(nullptr, "NoSuchBitmap"), nullptr);
    // The instance value 5 is made up, as are the icon and window handles below: a lookup has to
    // refuse them, not follow them as pointers.
    EXPECT_EQ(LoadIcon(reinterpret_cast<HINSTANCE>(uintptr_t{5}), "NoSuchIcon"), nullptr);
    EXPECT_EQ(LoadCursor(reinterpret_cast<HINSTANCE>(uintptr_t{5}), "NoSuchCursor"), nullptr);
    HDC dc = GetDC(parent);
    EXPECT_FALSE(DrawIcon(dc, 0, 0, reinterpret_cast<HICON>(uintptr_t{4444})));
    ReleaseDC(parent, dc);
    EXPECT_EQ(TranslateAccelerator(parent, nullptr, nullptr), 0);
    EXPECT_FALSE(IsDialogMessage(nullptr, nullptr));
    EXPECT_EQ(GetMenu(nullptr), nullptr);
    EXPECT_FALSE(SetMenu(reinterpret_cast<HWND>(uintptr_t{0x77770001}), nullptr));
    EXPECT_FALSE(WinHelp(parent, nullptr, 0x7777, 0));
}

}  // namespace
