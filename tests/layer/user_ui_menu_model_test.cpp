// Menu templates, item states, the '&' rule and the layouts and key rules of menus.
#include "tests/support/menu_state.h"
#include "win/user/ui_internal.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Checks menus as plain data, with no window and no input: building from a template, finding and
// changing items, splitting labels, stepping by key and laying out. In a template MF_POPUP opens a
// pop-up and the rows up to its MF_END belong to it, so this table makes a bar of two titles. Most
// tests go through the public handle calls; those for keys and layout fetch the MenuRecord behind
// a handle and measure text with FixedMeasure, which makes the expected pixels simple sums.
// MenuLiveCount, taken before and after, shows whether menus were freed.
const MENUTEMPLATEITEM kMenu[] = {
    {MF_POPUP, 0, "&File"},
    {0, 10, "&New"},
    {0, 11, "&Open ..."},
    {MF_SEPARATOR, 0, nullptr},
    {0, 12, "E&xit"},
    {MF_END, 0, nullptr},
    {MF_POPUP, 0, "&Edit"},
    {MF_GRAYED, 20, "&Undo\tAlt+BkSp"},
    {MF_CHECKED, 21, "&Copy\tCtrl+Ins"},
    {MF_END, 0, nullptr},
};

// The menu is built anew for each test, so changes to it do not carry over. Destroying the bar
// frees its pop-ups too.
struct MenuFixture : ::testing::Test {
    HMENU menu = LoadMenuIndirect(kMenu, static_cast<int>(std::size(kMenu)));
    void TearDown() override { DestroyMenu(menu); }
};

TEST_F(MenuFixture, TemplateBuildsBarAndPopups)
{
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_NE(file, nullptr);
    // The separator counts as an item, so Exit is at position 3.
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuItemID(file, 3), 12u);
    EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1));  // a pop-up has no command
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION) >> 8, 2u);  // a pop-up's count in the high byte
    char text[32];
    // The search by command starts at the bar and goes down into the pop-ups. The length counts
    // the raw text, with the ampersand and the tab: 5 + 1 + 8 = 14.
    EXPECT_EQ(GetMenuString(menu, 20, text, sizeof text, MF_BYCOMMAND), 14);
    EXPECT_STREQ(text, "&Undo\tAlt+BkSp");
}

TEST_F(MenuFixture, EnableAndCheckReturnThePreviousState)
{
    // The rows run in order on one menu, and the later ones rely on the earlier: the first enables
    // item 20, so the second finds MF_ENABLED as the previous state. The last two name items that
    // do not exist.
    struct Case {
        UINT item, flags, change;
        int previous;
        UINT after;
    } cases[] = {
        {20, MF_BYCOMMAND, MF_ENABLED, MF_GRAYED, 0},
        {20, MF_BYCOMMAND, MF_GRAYED, MF_ENABLED, MF_GRAYED},
        {10, MF_BYCOMMAND, MF_DISABLED, MF_ENABLED, MF_DISABLED},
        {0, MF_BYPOSITION, MF_GRAYED, MF_ENABLED, MF_GRAYED | MF_POPUP},
        {99, MF_BYCOMMAND, MF_GRAYED, -1, static_cast<UINT>(-1)},
        {7, MF_BYPOSITION, MF_GRAYED, -1, static_cast<UINT>(-1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EnableMenuItem(menu, c.item, c.flags | c.change), c.previous) << c.item;
        // For a pop-up the high byte holds its item count, so only the low byte is compared: File,
        // grayed, with four items reads 0x0411, of which 0x11 is checked.
        if (c.after != static_cast<UINT>(-1) && (c.flags & MF_BYPOSITION))
            EXPECT_EQ(GetMenuState(menu, c.item, c.flags) & 0xFF, c.after & 0xFF) << c.item;
        else
            EXPECT_EQ(GetMenuState(menu, c.item, c.flags), c.after) << c.item;
    }
    EXPECT_EQ(CheckMenuItem(menu, 21, MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(menu, 10, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    // Checking an item keeps its other flags: MF_DISABLED is still there from the third row of the
    // table.
    EXPECT_EQ(GetMenuState(menu, 10, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED | MF_DISABLED));
    EXPECT_EQ(CheckMenuItem(menu, 55, MF_CHECKED), static_cast<DWORD>(-1));
}

// The tests' reader of item states: a missing item fails the test rather than reading as
// every state at once (GetMenuState answers -1).
TEST_F(MenuFixture, TheTestsReaderOfItemStatesFailsOnAMissingItem)
{
    EXPECT_TRUE(MenuItemGrayed(menu, 20));
    EXPECT_FALSE(MenuItemGrayed(menu, 21));
    EXPECT_TRUE(MenuItemChecked(menu, 21));
    // EXPECT_NONFATAL_FAILURE wants exactly one failure with this text. The reader must therefore
    // also answer false for a missing item, or the inner EXPECT_FALSE would add a second one.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(MenuItemGrayed(menu, 99)), "the menu holds no item 99");
    EXPECT_NONFATAL_FAILURE(MenuItemChecked(menu, 99), "the menu holds no item 99");
}

TEST(MenuTemplate, BadTablesGiveNoMenu)
{
    // The first table ends with its pop-up still open; the second has an MF_END with no pop-up to
    // close.
    const MENUTEMPLATEITEM unclosed[] = {{MF_POPUP, 0, "&File"}, {0, 1, "&New"}};
    const MENUTEMPLATEITEM extraEnd[] = {{0, 1, "&New"}, {MF_END, 0, nullptr}};
    // The count before loading: menus already built when the table proves bad must be freed again.
    int before = MenuLiveCount();
    EXPECT_EQ(LoadMenuIndirect(unclosed, 2), nullptr);
    EXPECT_EQ(LoadMenuIndirect(extraEnd, 2), nullptr);
    EXPECT_EQ(LoadMenuIndirect(nullptr, 3), nullptr);
    EXPECT_EQ(MenuLiveCount(), before);  // nothing left behind
}

TEST(MenuTemplate, PopupsNestedTooDeepAreRefused)
{
    // No row closes its pop-up, so each lies inside the one before, 100000 levels down. The load
    // has to return null rather than exhaust the stack, and free whatever it had built.
    std::vector<MENUTEMPLATEITEM> rows(100000, MENUTEMPLATEITEM{MF_POPUP, 0, "&Deeper"});
    int before = MenuLiveCount();
    EXPECT_EQ(LoadMenuIndirect(rows.data(), static_cast<int>(rows.size())), nullptr);
    EXPECT_EQ(MenuLiveCount(), before);
}

TEST(MenuTemplate, EmptyPopupIsAMenuWithoutItems)
{
    const MENUTEMPLATEITEM rows[] = {{MF_POPUP, 0, "&Empty"}, {MF_END, 0, nullptr}, {0, 5, "&Go"}};
    HMENU menu = LoadMenuIndirect(rows, 3);
    ASSERT_NE(menu, nullptr);
    HMENU empty = GetSubMenu(menu, 0);
    EXPECT_EQ(GetMenuItemCount(empty), 0);
    EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION) >> 8, 0u);
    MenuRecord* record = MenuFromHandle(empty);
    // -1 means no item: there is nothing to step to, even from the starting state of nothing lit.
    EXPECT_EQ(MenuStep(*record, -1, 1), -1);
    EXPECT_EQ(MenuFindMnemonic(*record, 'G'), -1);
    PopupLayout layout = LayoutPopup(*record, FixedMeasure(8, 16));
    EXPECT_TRUE(layout.items.empty());
    // Even with no items the pop-up keeps a height of more than two pixels, so there is something
    // to draw.
    EXPECT_GT(layout.size.cy, 2);
    EXPECT_EQ(GetSubMenu(menu, 5), nullptr);
    DestroyMenu(menu);
}

TEST(MenuHandles, StaleAndMadeUpHandlesFindNothing)
{
    HMENU menu = CreateMenu();
    HMENU popup = CreatePopupMenu();
    EXPECT_TRUE(AppendMenu(popup, MF_STRING, 7, "&Seven"));
    // With MF_POPUP the id argument carries the pop-up's handle, and the bar becomes its owner.
    // That is why destroying the bar makes the second DestroyMenu fail.
    EXPECT_TRUE(AppendMenu(menu, MF_POPUP, static_cast<UINT>(reinterpret_cast<uintptr_t>(popup)), "&Pop"));
    EXPECT_TRUE(DestroyMenu(menu));  // its pop-up goes with it
    EXPECT_FALSE(DestroyMenu(popup));
    EXPECT_EQ(GetMenuItemCount(menu), -1);
    EXPECT_EQ(EnableMenuItem(reinterpret_cast<HMENU>(uintptr_t{123456}), 1, MF_GRAYED), -1);
    EXPECT_FALSE(AppendMenu(nullptr, MF_STRING, 1, "x"));
}

TEST_F(MenuFixture, InsertModifyAndDeleteItems)
{
    HMENU file = GetSubMenu(menu, 0);
    EXPECT_TRUE(InsertMenu(file, 0, MF_BYPOSITION | MF_STRING, 9, "&First"));
    EXPECT_EQ(GetMenuItemID(file, 0), 9u);
    // By command, the item goes in before the one with that id. After the insertion above, Exit is
    // at 4, so the new item takes 4 and Exit moves to 5.
    EXPECT_TRUE(InsertMenu(file, 12, MF_BYCOMMAND | MF_STRING, 8, "Before E&xit"));  // before the item 12
    EXPECT_EQ(GetMenuItemID(file, 4), 8u);
    EXPECT_EQ(GetMenuItemID(file, 5), 12u);
    // Called on the bar, yet it changes an item inside File. The id changes as well, so a later
    // search for 10 finds nothing.
    EXPECT_TRUE(ModifyMenu(menu, 10, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 15, "&Renamed"));
    char text[16];
    GetMenuString(menu, 15, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Renamed");
    EXPECT_EQ(GetMenuState(menu, 15, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
    EXPECT_FALSE(ModifyMenu(menu, 10, MF_BYCOMMAND, 16, "gone"));  // 10 is no more
    int before = MenuLiveCount();
    EXPECT_TRUE(DeleteMenu(menu, 1, MF_BYPOSITION));  // the Edit pop-up, freed with it
    // One fewer, as the Edit pop-up is a single menu with no others below it.
    EXPECT_EQ(MenuLiveCount(), before - 1);
    EXPECT_EQ(GetMenuItemCount(menu), 1);
    EXPECT_TRUE(RemoveMenu(file, 8, MF_BYCOMMAND));
    EXPECT_FALSE(DeleteMenu(menu, 5, MF_BYPOSITION));
    char small[4];
    EXPECT_EQ(GetMenuString(menu, 15, small, sizeof small, MF_BYCOMMAND), 3);  // cut to the buffer, terminated
    EXPECT_STREQ(small, "&Re");
}

TEST(MenuText, PrefixesAndTabs)
{
    // The index counts in the text as shown, after the marks are removed: in "Fish & Chips" the C
    // is at 7. A doubled ampersand shows one, a trailing one stays as it is, and of two marks the
    // first gives the mnemonic while both vanish. Mnemonics are stored in upper case.
    struct Case {
        const char* text;
        const char* shown;
        int index;
        char mnemonic;
        const char* right;
    } cases[] = {
        {"&File", "File", 0, 'F', ""},
        {"Flip &Horz", "Flip Horz", 5, 'H', ""},
        {"C&ut\tShift+Del", "Cut", 1, 'U', "Shift+Del"},
        {"Fish && &Chips", "Fish & Chips", 7, 'C', ""},
        {"No mnemonic", "No mnemonic", -1, 0, ""},
        {"Trailing&", "Trailing&", -1, 0, ""},
        {"&a&b", "ab", 0, 'A', ""},
    };
    for (const Case& c : cases) {
        MenuLabel label = SplitMenuText(c.text);
        EXPECT_EQ(label.left.shown, c.shown) << c.text;
        EXPECT_EQ(label.left.mnemonicIndex, c.index) << c.text;
        EXPECT_EQ(label.left.mnemonic, c.mnemonic) << c.text;
        EXPECT_EQ(label.right, c.right) << c.text;
    }
}

TEST_F(MenuFixture, KeyStepsWrapAndSkipSeparators)
{
    const MenuRecord& file = *MenuFromHandle(GetSubMenu(menu, 0));
    // File holds New 0, Open 1, a separator 2 and Exit 3. From 1 forward the step passes over 2 to
    // 3, and from 3 it wraps to 0. From -1, nothing lit, forward gives the first item and backward
    // the last.
    struct Case {
        int from, direction, expected;
    } cases[] = {{-1, 1, 0}, {0, 1, 1}, {1, 1, 3}, {3, 1, 0}, {0, -1, 3}, {3, -1, 1}, {-1, -1, 3}};
    for (const Case& c : cases) EXPECT_EQ(MenuStep(file, c.from, c.direction), c.expected) << c.from;
    // Letters match in either case, and the result is a position, not a command id.
    EXPECT_EQ(MenuFindMnemonic(file, 'x'), 3);
    EXPECT_EQ(MenuFindMnemonic(file, 'O'), 1);
    EXPECT_EQ(MenuFindMnemonic(file, 'q'), -1);
    const MenuRecord& edit = *MenuFromHandle(GetSubMenu(menu, 1));
    EXPECT_FALSE(MenuItemChoosable(edit.items[0]));  // grayed: can be shown lit, not chosen
    EXPECT_TRUE(MenuItemChoosable(edit.items[1]));
}

TEST_F(MenuFixture, BarLayoutWrapsIntoRows)
{
    TextMeasure measure = FixedMeasure(8, 16);
    MenuBarLayout wide = LayoutMenuBar(*MenuFromHandle(menu), 400, 18, measure);
    ASSERT_EQ(wide.items.size(), 2u);
    EXPECT_EQ(wide.height, 18);
    EXPECT_EQ(wide.items[0].right - wide.items[0].left, 4 * 8 + 16);  // "File" and a char each side
    EXPECT_EQ(wide.items[1].left, wide.items[0].right);
    // Each title is 48 pixels wide, so both, 96 in all, fit in 400 but not in 60. Edit then starts
    // a second row at the left edge, and the height doubles to 36.
    MenuBarLayout narrow = LayoutMenuBar(*MenuFromHandle(menu), 60, 18, measure);
    EXPECT_EQ(narrow.height, 36);
    EXPECT_EQ(narrow.items[1].left, 0);
    EXPECT_EQ(narrow.items[1].top, 18);
    // File covers 0 to 48 and Edit 48 to 96, so x = 50 hits Edit and 300 lies past the last title.
    EXPECT_EQ(MenuItemAt(wide.items, POINT{50, 5}), 1);
    EXPECT_EQ(MenuItemAt(wide.items, POINT{300, 5}), -1);
}

TEST_F(MenuFixture, PopupLayoutAlignsKeyNames)
{
    TextMeasure measure = FixedMeasure(8, 16);
    PopupLayout layout = LayoutPopup(*MenuFromHandle(GetSubMenu(menu, 1)), measure);
    ASSERT_EQ(layout.items.size(), 2u);
    // check column, "Undo"/"Copy", a gap, then the widest key name "Ctrl+Ins" / "Alt+BkSp".
    EXPECT_EQ(layout.keyColumn, 1 + 16 + 32 + 16);
    // The key column starts at 65, and the widest key name needs 8 characters of 8 pixels, so the
    // width is at least 129.
    EXPECT_GE(layout.size.cx, layout.keyColumn + 8 * 8);
    EXPECT_EQ(layout.items[1].top, layout.items[0].bottom);
    PopupLayout file = LayoutPopup(*MenuFromHandle(GetSubMenu(menu, 0)), measure);
    // Item 2 is the separator, which takes less height than a text row.
    EXPECT_LT(file.items[2].bottom - file.items[2].top, file.items[1].bottom - file.items[1].top);
    // The frame adds one pixel below the last item.
    EXPECT_EQ(file.size.cy, file.items.back().bottom + 1);
}

}  // namespace
