// Message boxes, answered by keys and clicks: the answers of each style, the default
// caption, the disabled owner, and a box shown while every allocation fails.
#include "tests/support/ui_harness.h"

namespace {

// Ask posts this to the owner before the box opens. The box's own message loop then delivers it,
// so the owner can look at the box while MessageBox has not yet returned.
constexpr UINT kProbe = WM_USER + 1;

// What the owner saw while the box was up, kept because the box is gone when the test can check
// it. LongTextWrapsWithinTheScreen uses two fields for other values: buttons for the box's width
// and ownerEnabled for whether it lies within the screen.
struct Seen {
    std::string caption, text;
    bool ownerEnabled = true;
    int buttons = 0;
} g_seen;

BOOL CALLBACK CountButtons(HWND child, LPARAM count)
{
    char name[16];
    GetClassName(child, name, sizeof name);
    if (lstrcmpi(name, "button") == 0) ++*reinterpret_cast<int*>(count);
    // FALSE would stop the enumeration at this child and leave the count short.
    return TRUE;
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kProbe) {
        HWND box = TopModalWindow();
        g_seen.caption = box ? TextOf(box) : "";
        g_seen.text = box ? TextOf(GetDlgItem(box, 0xFFFF)) : "";
        g_seen.ownerEnabled = IsWindowEnabled(window);
        g_seen.buttons = 0;
        if (box) EnumChildWindows(box, CountButtons, reinterpret_cast<LPARAM>(&g_seen.buttons));
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

struct MessageBoxTest : UiFixture {
    HWND owner = nullptr;
    void SetUp() override
    {
        UiFixture::SetUp();
        WNDCLASS wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = "BoxOwner";
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        ASSERT_TRUE(RegisterClass(&wc));
        owner = CreateWindow("BoxOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr,
            nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        RunUntilIdle();
        // Cleared only after the owner's creation messages have run, so each test starts with an
        // empty record.
        g_seen = Seen{};
    }
    int Ask(const char* text, const char* caption, UINT style)
    {
        // The post has to come first: MessageBox returns only once it is answered, so a later post
        // would find no box.
        PostMessage(owner, kProbe, 0, 0);
        return MessageBox(owner, text, caption, style);
    }
};

TEST_F(MessageBoxTest, KeysGiveTheAnswersOfEachStyle)
{
    struct Case {
        UINT style;
        unsigned vk, ch;
        int answer;
    } cases[] = {
        {MB_OK, VK_RETURN, '\r', IDOK},
        {MB_OK, VK_ESCAPE, 27, IDOK},  // OK alone also answers Escape
        {MB_OKCANCEL, VK_ESCAPE, 27, IDCANCEL},
        {MB_OKCANCEL, VK_RETURN, '\r', IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, VK_RETURN, '\r', IDCANCEL},
        {MB_YESNOCANCEL, 'Y', 'y', IDYES},
        {MB_YESNOCANCEL, 'N', 'n', IDNO},
        {MB_YESNOCANCEL, VK_ESCAPE, 27, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, VK_RETURN, '\r', IDCANCEL},
        {MB_YESNO, 'N', 'N', IDNO},
        {MB_RETRYCANCEL, 'R', 'r', IDRETRY},
    };
    for (const Case& c : cases) {
        // The key is queued before the box exists and waits for its loop. Without it nothing would
        // answer the box and the call would not return.
        PushKey(c.vk, c.ch);
        EXPECT_EQ(Ask("Question?", "Box", c.style | MB_ICONQUESTION), c.answer) << std::hex << c.style << " " << c.vk;
        RunUntilIdle();
    }
}

TEST_F(MessageBoxTest, EscapeDoesNothingWithoutCancel)
{
    // Escape is queued ahead of the "n". If it closed the box the answer would not be IDNO, so the
    // result shows it was passed over.
    PushKey(VK_ESCAPE, 27);
    PushKey('N', 'n');
    EXPECT_EQ(Ask("Keep going?", "Box", MB_YESNO), IDNO);
}

TEST_F(MessageBoxTest, CaptionTextAndDisabledOwner)
{
    // The key is pushed before the probe is posted, yet the record is filled when the box closes:
    // the posted message is handled ahead of the input.
    PushKey(VK_RETURN, '\r');
    EXPECT_EQ(Ask("No filename specified.", nullptr, MB_OK | MB_ICONSTOP), IDOK);
    // A null caption gives the box the title "Error".
    EXPECT_EQ(g_seen.caption, "Error");
    EXPECT_EQ(g_seen.text, "No filename specified.");
    EXPECT_FALSE(g_seen.ownerEnabled);
    EXPECT_EQ(g_seen.buttons, 1);
    // The owner is disabled only while the box is up; it must be usable again once the answer is
    // back.
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(TopModalWindow(), nullptr);
    PushKey(VK_ESCAPE, 27);
    EXPECT_EQ(Ask("Overwrite existing file ?", "Morvane", MB_OKCANCEL | MB_ICONSTOP), IDCANCEL);
    EXPECT_EQ(g_seen.caption, "Morvane");
    EXPECT_EQ(g_seen.buttons, 2);
}

TEST_F(MessageBoxTest, AClickOnAButtonAnswers)
{
    // The box is centred on the screen; its buttons are in the bottom row.
    struct Probe {
        static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
        {
            if (message == kProbe) {
                HWND no = GetDlgItem(TopModalWindow(), IDNO);
                RECT r;
                GetWindowRect(no, &r);
                // The click is given in screen coordinates, so the middle is worked out from the
                // window rectangle.
                PushClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                return 0;
            }
            return OwnerProc(window, message, wParam, lParam);
        }
    };
    // Replacing the procedure before Ask makes the probe click "No" instead of recording the box.
    SetWindowProc(owner, Probe::Proc);
    EXPECT_EQ(Ask("Save the changes?", "Box", MB_YESNOCANCEL), IDNO);
}

TEST_F(MessageBoxTest, ShowsWhenEveryAllocationFails)
{
    KernelFailAllocation(1);
    PushKey(VK_RETURN, '\r');
    EXPECT_EQ(Ask("Unable to allocate memory", "Morvane", MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(g_seen.text, "Unable to allocate memory");
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 16), nullptr);  // the box took nothing: the failure still waits
    // Clears the pending failure so that it does not reach a later allocation.
    KernelResetAllocationFailures();
}

TEST_F(MessageBoxTest, LongTextWrapsWithinTheScreen)
{
    std::string text;
    // 300 characters with spaces, so the text can be broken between words.
    for (int i = 0; i < 60; ++i) text += "word ";
    PushKey(VK_RETURN, '\r');
    struct Probe {
        static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
        {
            if (message == kProbe) {
                RECT r;
                GetWindowRect(TopModalWindow(), &r);
                // The width goes into buttons and the bounds check into ownerEnabled, which the
                // checks after Ask read in that sense.
                g_seen.buttons = r.right - r.left;
                g_seen.ownerEnabled = r.left >= 0 && r.right <= GetSystemMetrics(SM_CXSCREEN);
                return 0;
            }
            return DefWindowProc(window, message, wParam, lParam);
        }
    };
    SetWindowProc(owner, Probe::Proc);
    EXPECT_EQ(Ask(text.c_str(), "Box", MB_OK), IDOK);
    EXPECT_TRUE(g_seen.ownerEnabled);
    EXPECT_LT(g_seen.buttons, GetSystemMetrics(SM_CXSCREEN));
}

}  // namespace
