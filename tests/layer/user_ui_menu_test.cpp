// Menu bars driven by input: Alt and F10, mnemonics, arrows, Enter and Escape, clicks on the
// bar and in pop-ups, a click outside, the WM_INITMENU and WM_INITMENUPOPUP that come first,
// grayed items that cannot be chosen, an empty pop-up, and accelerators that a grayed item
// silences.
#include "tests/support/ui_harness.h"

namespace {

const MENUTEMPLATEITEM kMenu[] = {
    {MF_POPUP, 0, "&File"},
    {0, 10, "&New"},
    {MF_SEPARATOR, 0, nullptr},
    {0, 11, "E&xit"},
    {MF_END, 0, nullptr},
    {MF_POPUP, 0, "&Edit"},
    {MF_GRAYED, 20, "&Undo\tAlt+BkSp"},
    {0, 21, "&Copy\tCtrl+Ins"},
    {MF_END, 0, nullptr},
    {MF_POPUP, 0, "E&mpty"},
    {MF_END, 0, nullptr},
};

const ACCEL kAccel[] = {{FVIRTKEY | FALT, VK_BACK, 20}, {FVIRTKEY | FCONTROL, VK_INSERT, 21}};

std::vector<std::string> g_log;
bool g_emptyOnInit = false;  // the program empties each pop-up as it opens
HWND g_activateOnPopup = nullptr;  // a window activated as soon as a pop-up opens
constexpr UINT kActivateOther = WM_USER + 1;

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    char line[64];
    switch (message) {
    case WM_INITMENU: g_log.push_back("init"); break;
    case WM_INITMENUPOPUP:
        std::snprintf(line, sizeof line, "popup %d", LOWORD(lParam)), g_log.push_back(line);
        while (g_emptyOnInit && DeleteMenu(reinterpret_cast<HMENU>(wParam), 0, MF_BYPOSITION)) {}
        if (g_activateOnPopup) PostMessage(window, kActivateOther, 0, 0);
        break;
    case kActivateOther: SetActiveWindow(g_activateOnPopup); return 0;
    case WM_COMMAND:
        std::snprintf(line, sizeof line, "command %d %d", static_cast<int>(wParam), HIWORD(lParam)),
            g_log.push_back(line);
        break;
    default: break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

struct MenuTest : UiFixture {
    HWND frame = nullptr;
    HMENU menu = nullptr;
    void SetUp() override
    {
        UiFixture::SetUp();
        WNDCLASS wc{};
        wc.lpfnWndProc = FrameProc;
        wc.lpszClassName = "MenuFrame";
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        ASSERT_TRUE(RegisterClass(&wc));
        menu = LoadMenuIndirect(kMenu, static_cast<int>(std::size(kMenu)));
        frame = CreateWindow(
            "MenuFrame", "Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400, 350, nullptr, menu, nullptr, nullptr);
        ASSERT_EQ(GetMenu(frame), menu);
        RunUntilIdle();
        g_log.clear();
        g_emptyOnInit = false;
        g_activateOnPopup = nullptr;
    }
    // The centre of a bar item on the screen.
    POINT BarItem(int index)
    {
        std::vector<RECT> items = MenuBarItemsOnScreen(frame);
        return POINT{(items[index].left + items[index].right) / 2, (items[index].top + items[index].bottom) / 2};
    }
    std::vector<std::string> Log() { return g_log; }
};

TEST_F(MenuTest, ThreeHundredNinetyTwoByThreeHundredFour)
{
    RECT client;
    GetClientRect(frame, &client);
    EXPECT_EQ(client.right, 392);
    EXPECT_EQ(client.bottom, 304);
}

TEST_F(MenuTest, KeyboardChoosesThroughThePopups)
{
    PushKey(VK_MENU);   // the bar, its first title lit
    PushKey(VK_RIGHT);  // Edit
    PushKey(VK_DOWN);   // opens it on Undo (grayed: lit, not choosable)
    PushKey(VK_RETURN, '\r');
    PushKey(VK_DOWN);  // Copy
    PushKey(VK_RETURN, '\r');
    RunUntilIdle();
    EXPECT_EQ(Log(), (std::vector<std::string>{"init", "popup 1", "command 21 0"}));
}

TEST_F(MenuTest, MnemonicsArrowsWrapAndEscape)
{
    PushChord(HostAlt, 'F', 'f');  // opens File on New
    PushKey(VK_UP);                // wraps to Exit, over the separator
    PushKey(VK_RETURN, '\r');
    RunUntilIdle();
    EXPECT_EQ(Log(), (std::vector<std::string>{"init", "popup 0", "command 11 0"}));
    g_log.clear();
    PushKey(VK_F10);
    PushKey(VK_LEFT);  // past File: the system menu opens
    PushKey(VK_LEFT);  // past it: the bar's last title, Empty, opens and holds nothing
    PushKey(VK_RETURN, '\r');
    PushKey(VK_ESCAPE, 27);
    PushKey(VK_ESCAPE, 27);
    RunUntilIdle();
    EXPECT_EQ(Log(), (std::vector<std::string>{"init", "init", "popup 0", "init", "popup 2"}));
    EXPECT_EQ(CurrentMenuTracking(), nullptr);
    g_log.clear();
    PushChord(HostAlt, 'E', 'e');
    PushText("u");  // Undo is grayed: nothing is chosen
    PushKey(VK_ESCAPE, 27);
    PushKey(VK_ESCAPE, 27);
    RunUntilIdle();
    EXPECT_EQ(Log(), (std::vector<std::string>{"init", "popup 1"}));
}

TEST_F(MenuTest, KeysOfALayoutWithoutLatinLettersChooseByTheirLatinLetter)
{
    // As on a Russian layout: the keys of X, E and C type Cyrillic letters, which
    // Windows-1252 lacks, so they come with no character (with Alt, the X11 host gives
    // such a key its Latin letter).
    auto press = [](unsigned vk) {
        HeadlessKeyDown(vk, 0);
        HeadlessKeyUp(vk);
    };
    PushChord(HostAlt, 'F', 'f');  // opens File
    press('X');                    // Exit
    RunUntilIdle();
    EXPECT_EQ(Log(), (std::vector<std::string>{"init", "popup 0", "command 11 0"}));
    g_log.clear();
    PushKey(VK_MENU);  // the bar
    press('E');        // opens Edit
    press('C');        // Copy
    RunUntilIdle();
    EXPECT_EQ(Log(), (std::vector<std::string>{"init", "popup 1", "command 21 0"}));
}

TEST_F(MenuTest, AltGrTappedAloneLeavesTheBarAlone)
{
    // AltGr: left Ctrl, then right Alt, and back in reverse order; to a window without the
    // focus, whose keys all come as system keys, as the editor's frame is.
    SetFocus(nullptr);
    HeadlessKeyDown(VK_CONTROL);
    HeadlessKeyDown(VK_MENU);
    HeadlessKeyUp(VK_MENU);
    HeadlessKeyUp(VK_CONTROL);
    RunUntilIdle();
    EXPECT_EQ(CurrentMenuTracking(), nullptr);
    PushText("f");  // would open File from a lit bar
    RunUntilIdle();
    EXPECT_EQ(Log(), (std::vector<std::string>{}));
}

TEST_F(MenuTest, MouseOpensAndChooses)
{
    POINT file = BarItem(0);
    bool openAfterFirst = false;
    PushClick(file.x, file.y);  // opens File and leaves it open
    Then([&] {
        openAfterFirst = CurrentMenuTracking() && CurrentMenuTracking()->popupWindow;
        // The pop-up is below the title: its first item one row down.
        PushClick(file.x, file.y + GetSystemMetrics(SM_CYMENU));
    });
    RunUntilIdle();
    EXPECT_TRUE(openAfterFirst);
    EXPECT_EQ(Log(), (std::vector<std::string>{"init", "popup 0", "command 10 0"}));
}

TEST_F(MenuTest, AClickOutsideCloses)
{
    POINT edit = BarItem(1);
    PushClick(edit.x, edit.y);
    Then([] { PushClick(380, 300); });
    RunUntilIdle();
    EXPECT_EQ(Log(), (std::vector<std::string>{"init", "popup 1"}));
    EXPECT_EQ(CurrentMenuTracking(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MenuTest, GrayedItemsSilenceTheirAccelerators)
{
    HACCEL table = CreateAcceleratorTable(kAccel, 2);
    auto run = [&](unsigned modifier, unsigned vk) {
        PushChord(modifier, vk);
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;
            if (TranslateAccelerator(frame, table, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        RunUntilIdle();
    };
    run(HostAlt, VK_BACK);  // Undo is grayed: the menu may update it, but no command comes
    EXPECT_EQ(Log(), (std::vector<std::string>{"init", "popup 1"}));
    g_log.clear();
    run(HostControl, VK_INSERT);
    EXPECT_EQ(Log(), (std::vector<std::string>{"init", "popup 1", "command 21 1"}));
    g_log.clear();
    EnableMenuItem(menu, 20, MF_ENABLED);
    run(HostAlt, VK_BACK);
    EXPECT_EQ(Log(), (std::vector<std::string>{"init", "popup 1", "command 20 1"}));
    DestroyAcceleratorTable(table);
}

TEST_F(MenuTest, APopupEmptiedAsItOpensChoosesNothing)
{
    g_emptyOnInit = true;
    PushChord(HostAlt, 'F', 'f');
    PushKey(VK_DOWN);
    PushKey(VK_RETURN, '\r');
    PushText("x");
    PushKey(VK_ESCAPE, 27);
    PushKey(VK_ESCAPE, 27);
    RunUntilIdle();
    EXPECT_EQ(Log(), (std::vector<std::string>{"init", "popup 0"}));
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 0)), 0);
}

TEST_F(MenuTest, TrackPopupMenuChoosesByKeys)
{
    HMENU edit = GetSubMenu(menu, 1);
    PushKey(VK_DOWN);  // Undo, grayed
    PushKey(VK_DOWN);  // Copy
    PushKey(VK_RETURN, '\r');
    EXPECT_TRUE(TrackPopupMenu(edit, TPM_LEFTALIGN, 100, 100, 0, frame, nullptr));
    RunUntilIdle();
    EXPECT_EQ(Log(), (std::vector<std::string>{"init", "popup 0", "command 21 0"}));
    EXPECT_FALSE(TrackPopupMenu(reinterpret_cast<HMENU>(uintptr_t{777777}), 0, 0, 0, 0, frame, nullptr));
}

TEST_F(MenuTest, SetMenuChangesTheClientArea)
{
    RECT with, without;
    GetClientRect(frame, &with);
    EXPECT_TRUE(SetMenu(frame, nullptr));
    GetClientRect(frame, &without);
    EXPECT_EQ(without.bottom - with.bottom, GetSystemMetrics(SM_CYMENU));
    EXPECT_FALSE(SetMenu(frame, reinterpret_cast<HMENU>(uintptr_t{999999})));
    EXPECT_FALSE(MenuBarKey(frame, VK_MENU));
    EXPECT_TRUE(SetMenu(frame, menu));
}

}  // namespace

namespace {

// Another window taking the activation closes the menu: the Enter that follows chooses nothing.
TEST_F(MenuTest, AMenuClosesWhenItsWindowLosesTheActivation)
{
    HWND other = CreateWindow(
        "MenuFrame", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 200, 150, nullptr, nullptr, nullptr, nullptr);
    SetActiveWindow(frame);
    RunUntilIdle();
    g_log.clear();
    g_activateOnPopup = other;
    PushChord(HostAlt, 'F', 'f');  // opens File on New
    PushKey(VK_RETURN, '\r');
    RunUntilIdle();
    EXPECT_EQ(Log(), (std::vector<std::string>{"init", "popup 0"}));
    EXPECT_EQ(CurrentMenuTracking(), nullptr);
    EXPECT_EQ(GetActiveWindow(), other);
    EXPECT_EQ(GetCapture(), nullptr);
}

// A mode that holds the mouse (a screen capture) keeps it through a menu opened by keyboard
// and closed again; without one, the menu's own capture ends with the menu.
TEST_F(MenuTest, ACaptureHeldBeforeTheMenuIsGivenBackAfterIt)
{
    struct Case {
        bool held;
        std::vector<unsigned> keys;
    } cases[] = {{true, {VK_ESCAPE, VK_ESCAPE}}, {true, {VK_DOWN, VK_RETURN}}, {false, {VK_ESCAPE, VK_ESCAPE}}};
    for (const Case& c : cases) {
        if (c.held) SetCapture(frame);
        HeadlessPressKey('F', HostAlt);
        for (unsigned key : c.keys) PushKey(key);
        RunUntilIdle();
        EXPECT_EQ(GetCapture(), c.held ? frame : nullptr) << c.held << " " << c.keys[1];
        EXPECT_EQ(HeadlessGrab() != 0, c.held);
        ReleaseCapture();
    }
}

}  // namespace
