// Dialogs driven by input: the modal loop and its disabled owner, the WM_INITDIALOG focus
// rule, Tab and arrow navigation, Enter, Escape and the close box, mnemonics, a manual
// check box, an edit field's limit, and EndDialog called twice.
#include "tests/support/ui_harness.h"

namespace {

// Runs modal dialogs against input queued beforehand: a test pushes keys or a callback, then calls
// Run(), which stays in the dialog's loop until the procedure ends or destroys the dialog.
// TestDialogProc takes its switches from the global g_record and writes back what it saw, so
// switches must be set before Run() and results read after it. The fixture clears the record for
// each test. The last two tests differ: one hands over templates that cannot be built, the other
// opens the same template modeless to check dialog units and integer fields.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// The order of the rows is the Tab order, and the label must stand right before the edit field for
// its mnemonic to pass the focus there. WS_GROUP on 12 opens the radio group and WS_GROUP on OK
// closes it, so the arrows move between 12 and 13 alone. 13 has no WS_TABSTOP: Tab reaches the
// group through 12.
const DLGITEMTEMPLATE kItems[] = {
    {"static", "&Name:", -1, kChild | SS_LEFT, 4, 6, 30, 8},
    {"edit", "", 10, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 36, 4, 80, 12},
    {"button", "&Manual", 11, kChild | BS_CHECKBOX | WS_TABSTOP | WS_GROUP, 4, 20, 60, 12},
    {"button", "&One", 12, kChild | BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 4, 34, 40, 10},
    {"button", "&Two", 13, kChild | BS_AUTORADIOBUTTON, 4, 46, 40, 10},
    {"button", "OK", IDOK, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 70, 60, 40, 14},
    {"button", "Cancel", IDCANCEL, kChild | WS_TABSTOP, 120, 60, 40, 14},
};
const DLGTEMPLATE kDialog = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 10, 10, 170, 80,
    "Testing", "Helv", 8, kItems, static_cast<int>(std::size(kItems))};

// The two-way channel between a test and the dialog procedure: destroyInstead, initFalse, endTwice
// and limit are orders from the test, the other fields are filled in by the procedure.
struct Record {
    bool destroyInstead = false;  // the procedure destroys the dialog instead of ending it
    bool initFalse = false;       // WM_INITDIALOG sets the focus on OK and answers FALSE
    bool endTwice = false;
    int limit = 0;
    // Starts as true so that a run in which no WM_COMMAND arrives cannot pass for one with a
    // disabled owner.
    bool ownerEnabledInside = true;
    int focusAtEnd = 0;
    std::string name;
    UINT manual = 0, one = 0, two = 0;
    std::vector<int> commands;
    int maxText = 0;
} g_record;

BOOL CALLBACK TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // Done here because the queued characters reach the edit field only after WM_INITDIALOG. A
        // limit of 0 leaves the control's own limit alone.
        if (g_record.limit) SendDlgItemMessage(dialog, 10, EM_LIMITTEXT, g_record.limit, 0);
        // The comma runs SetFocus first and then returns FALSE, which tells the dialog manager to
        // leave the focus alone.
        if (g_record.initFalse) return SetFocus(GetDlgItem(dialog, IDOK)), FALSE;
        return TRUE;
    case WM_COMMAND: {
        // The parameters are packed the 16-bit way: wParam is the whole control id, and the
        // notification code sits in the high word of lParam.
        int id = static_cast<int>(wParam);
        g_record.commands.push_back(id);
        g_record.ownerEnabledInside = IsWindowEnabled(GetWindow(dialog, GW_OWNER));
        if (id == 10 && HIWORD(lParam) == EN_MAXTEXT) ++g_record.maxText;
        // BS_CHECKBOX does not toggle by itself, so the procedure inverts the mark.
        if (id == 11) CheckDlgButton(dialog, 11, !IsDlgButtonChecked(dialog, 11));
        if (id == IDOK || id == IDCANCEL) {
            // The controls are read before the dialog is ended or destroyed, while they still
            // exist.
            char text[64];
            GetDlgItemText(dialog, 10, text, sizeof text);
            g_record.name = text;
            g_record.manual = IsDlgButtonChecked(dialog, 11);
            g_record.one = IsDlgButtonChecked(dialog, 12);
            g_record.two = IsDlgButtonChecked(dialog, 13);
            g_record.focusAtEnd = GetDlgCtrlID(GetFocus());
            if (g_record.destroyInstead) return DestroyWindow(dialog), TRUE;
            EndDialog(dialog, id);
            if (g_record.endTwice) {
                // The second call still succeeds, but its 99 must not replace the first result.
                EXPECT_TRUE(EndDialog(dialog, 99));
            }
        }
        return TRUE;
    }
    default: return FALSE;
    }
}

struct DialogTest : UiFixture {
    HWND owner = nullptr;
    void SetUp() override
    {
        UiFixture::SetUp();
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "DialogOwner";
        ASSERT_TRUE(RegisterClass(&wc));
        owner = CreateWindow("DialogOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
            nullptr, nullptr);
        // Drains what the owner's creation queued, so that the loop of the dialog meets only the
        // test's own input.
        RunUntilIdle();
        g_record = Record{};
    }
    // Returns the id given to EndDialog, 0 if the dialog was destroyed without it, or -1 if it
    // could not be created.
    int Run() { return DialogBoxIndirect(nullptr, &kDialog, owner, TestDialogProc); }
};

TEST_F(DialogTest, TypingTabSpaceAndEnter)
{
    PushText("abc");
    PushKey(VK_TAB, '\t');     // to the check box
    PushKey(VK_SPACE, ' ');    // clicks it: the procedure checks it
    PushKey(VK_TAB, '\t');     // to the radio group
    PushKey(VK_DOWN);          // the arrow moves to Two and checks it
    PushKey(VK_RETURN, '\r');  // a radio button is no push button: the default, OK
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(g_record.name, "abc");
    EXPECT_EQ(g_record.manual, 1u);
    EXPECT_EQ(g_record.one, 0u);
    EXPECT_EQ(g_record.two, 1u);
    EXPECT_FALSE(g_record.ownerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogTest, FocusRuleOfInitDialog)
{
    PushKey(VK_ESCAPE, 27);
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(g_record.focusAtEnd, 10);  // TRUE: the first tab stop, the edit field
    // Clears focusAtEnd from the first run, so the second check cannot read an old value.
    g_record = Record{};
    g_record.initFalse = true;
    PushKey(VK_ESCAPE, 27);
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(g_record.focusAtEnd, IDOK);  // FALSE after SetFocus: left where the procedure put it
}

TEST_F(DialogTest, EnterOnAFocusedPushButtonPressesIt)
{
    PushChord(HostShift, VK_TAB, '\t');  // back from the edit field, wrapping to Cancel
    PushKey(VK_RETURN, '\r');
    EXPECT_EQ(Run(), IDCANCEL);
}

TEST_F(DialogTest, MnemonicsOfButtonsAndLabels)
{
    PushChord(HostAlt, 'M', 'm');  // clicks the check box
    PushChord(HostAlt, 'N', 'n');  // the label passes the focus to the edit field
    PushText("x");
    PushChord(HostAlt, 'T', 't');  // checks Two
    PushKey(VK_RETURN, '\r');
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(g_record.manual, 1u);
    EXPECT_EQ(g_record.name, "x");
    EXPECT_EQ(g_record.two, 1u);
}

TEST_F(DialogTest, TheCloseBoxIsCancel)
{
    // The dialog exists only while Run() is in its loop, so the close request has to be made from
    // a callback that runs inside it.
    Then([] { HeadlessRequestClose(WindowFromHandle(TopModalWindow())->surface); });
    EXPECT_EQ(Run(), IDCANCEL);
}

TEST_F(DialogTest, TheEditLimitKeepsWhatFits)
{
    g_record.limit = 5;
    PushText("abcdefgh");
    PushKey(VK_RETURN, '\r');
    EXPECT_EQ(Run(), IDOK);
    // Eight characters against a limit of 5: "abcde" stays, and f, g and h each bring one
    // EN_MAXTEXT.
    EXPECT_EQ(g_record.name, "abcde");
    EXPECT_EQ(g_record.maxText, 3);  // one for each character refused
}

TEST_F(DialogTest, EndDialogTwiceKeepsTheFirstResult)
{
    g_record.endTwice = true;
    PushKey(VK_ESCAPE, 27);
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_FALSE(EndDialog(owner, 1));  // not a dialog
    EXPECT_FALSE(EndDialog(nullptr, 1));
}

TEST_F(DialogTest, ADialogDestroyedInsteadOfEndedEndsItsLoop)
{
    g_record.destroyInstead = true;
    PushKey(VK_ESCAPE, 27);
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // Destroying the dialog must also undo the modal state: the owner is enabled and no modal
    // window remains.
    EXPECT_EQ(TopModalWindow(), nullptr);
}

TEST_F(DialogTest, BadTemplatesAndNamesFail)
{
    EXPECT_EQ(DialogBox(nullptr, "NoSuchDialog", owner, TestDialogProc), -1);
    const DLGITEMTEMPLATE bad[] = {{"NoSuchClass", "", 1, kChild, 0, 0, 10, 10}};
    // A copy, since kDialog is const; only its items and count are replaced, by one item of an
    // unregistered class.
    DLGTEMPLATE dialog = kDialog;
    dialog.items = bad;
    dialog.count = 1;
    EXPECT_EQ(DialogBoxIndirect(nullptr, &dialog, owner, TestDialogProc), -1);
    // A dialog that fails to open must not leave its owner disabled.
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetDlgItem(owner, 12345), nullptr);
    EXPECT_EQ(GetDlgItemText(owner, 12345, nullptr, 0), 0);
    EXPECT_EQ(IsDlgButtonChecked(owner, 12345), 0u);
}

TEST_F(DialogTest, DialogUnitsFollowTheFont)
{
    HWND dialog = CreateDialogIndirect(nullptr, &kDialog, owner, TestDialogProc);
    ASSERT_NE(dialog, nullptr);
    // Four horizontal and eight vertical dialog units make exactly one base unit each way, so the
    // mapped corner gives baseX and baseY directly.
    RECT r{0, 0, 4, 8};
    MapDialogRect(dialog, &r);
    DialogState* state = DialogStateOf(dialog);
    EXPECT_EQ(r.right, state->units.baseX);
    EXPECT_EQ(r.bottom, state->units.baseY);
    RECT client;
    GetClientRect(dialog, &client);
    // The template's width of 170 units is that of the client area. Adding 2 before dividing by 4
    // rounds to the nearest pixel: with a baseX of 7, 1190 + 2 gives 298.
    EXPECT_EQ(client.right, (170 * state->units.baseX + 2) / 4);
    // Blanks around a number are skipped, but trailing letters, an empty field, a minus sign in an
    // unsigned read and 70000, though it fits a UINT, all give 0 with translated FALSE.
    struct Case {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    } cases[] = {{"42", FALSE, 42, TRUE}, {"-5", TRUE, static_cast<UINT>(-5), TRUE}, {"-5", FALSE, 0, FALSE},
        {"70000", FALSE, 0, FALSE}, {"12ab", TRUE, 0, FALSE}, {"", TRUE, 0, FALSE}, {" 7 ", TRUE, 7, TRUE}};
    for (const Case& c : cases) {
        SetDlgItemText(dialog, 10, c.text);
        // Neither TRUE nor FALSE, so a call that leaves it unwritten fails the check below.
        BOOL translated = -1;
        EXPECT_EQ(GetDlgItemInt(dialog, 10, &translated, c.isSigned), c.value) << c.text;
        EXPECT_EQ(translated, c.translated) << c.text;
    }
    SetDlgItemInt(dialog, 10, static_cast<UINT>(-3), TRUE);
    char text[16];
    GetDlgItemText(dialog, 10, text, sizeof text);
    EXPECT_STREQ(text, "-3");
    // A modeless dialog has no loop to end it; the test destroys it itself.
    DestroyWindow(dialog);
}

}  // namespace
