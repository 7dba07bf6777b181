// Handles of every USER kind after their object is gone: a stale handle finds nothing, even
// once a new object has taken its slot, and calls given one fail without touching the new one.
#include "win/user/ui_internal.h"

#include <gtest/gtest.h>

namespace {

TEST(StaleHandles, AMenuDestroyedIsNotTheNextOne)
{
    HMENU old = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(old, MF_STRING, 1, "&Old"));
    ASSERT_TRUE(DestroyMenu(old));
    HMENU next = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(next, MF_STRING, 1, "&New"));
    EXPECT_NE(next, old);
    char text[16] = "unread";
    EXPECT_EQ(GetMenuString(old, 1, text, sizeof text, MF_BYCOMMAND), 0);
    EXPECT_EQ(GetMenuItemCount(old), -1);
    EXPECT_FALSE(AppendMenu(old, MF_STRING, 2, "&More"));
    EXPECT_FALSE(DestroyMenu(old));
    EXPECT_EQ(GetMenuItemCount(next), 1);  // untouched by what was done to the stale handle
    EXPECT_EQ(GetMenuString(next, 1, text, sizeof text, MF_BYCOMMAND), 4);
    EXPECT_STREQ(text, "&New");
    EXPECT_TRUE(DestroyMenu(next));
}

TEST(StaleHandles, AnAcceleratorTableDestroyedIsNotTheNextOne)
{
    const ACCEL first[] = {{FVIRTKEY, 0x2E, 1}};
    const ACCEL second[] = {{FVIRTKEY, 0x2D, 2}};
    HACCEL old = CreateAcceleratorTable(first, 1);
    ASSERT_TRUE(DestroyAcceleratorTable(old));
    HACCEL next = CreateAcceleratorTable(second, 1);
    EXPECT_NE(next, old);
    EXPECT_EQ(AccelFromHandle(old), nullptr);
    EXPECT_FALSE(DestroyAcceleratorTable(old));
    ASSERT_NE(AccelFromHandle(next), nullptr);  // the stale destroy left it alone
    EXPECT_EQ(AccelFromHandle(next)->entries[0].cmd, 2);
    EXPECT_TRUE(DestroyAcceleratorTable(next));
}

TEST(StaleHandles, AnIconDestroyedIsGoneButASharedOneStays)
{
    HostImage color{2, 2, std::vector<HostPixel>(4, 0xff0000)}, mask{2, 2, std::vector<HostPixel>(4, 0)};
    HICON own = IconNew(color, mask, false);
    ASSERT_NE(IconFromHandle(own), nullptr);
    EXPECT_TRUE(DestroyIcon(own));
    EXPECT_EQ(IconFromHandle(own), nullptr);
    EXPECT_FALSE(DestroyIcon(own));
    HICON next = IconNew(color, mask, false);
    EXPECT_NE(next, own);
    EXPECT_EQ(IconFromHandle(own), nullptr);
    EXPECT_TRUE(DestroyIcon(next));

    HICON shared = LoadIcon(nullptr, IDI_HAND);
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(DestroyIcon(shared));
    EXPECT_NE(IconFromHandle(shared), nullptr);
    EXPECT_EQ(LoadIcon(nullptr, IDI_HAND), shared);
}

TEST(StaleHandles, MadeUpHandlesFindNothing)
{
    HMENU menu = CreateMenu();
    uintptr_t value = reinterpret_cast<uintptr_t>(menu);
    // The right slot under another generation, slot 0, and values beyond 32 bits.
    for (uintptr_t wrong : {value ^ 0x10000, value & ~uintptr_t{0xffff}, value | uintptr_t{1} << 40, uintptr_t{1}}) {
        EXPECT_EQ(MenuFromHandle(reinterpret_cast<HMENU>(wrong)), nullptr) << std::hex << wrong;
        EXPECT_EQ(AccelFromHandle(reinterpret_cast<HACCEL>(wrong)), nullptr) << std::hex << wrong;
        EXPECT_EQ(IconFromHandle(reinterpret_cast<HICON>(wrong)), nullptr) << std::hex << wrong;
    }
    EXPECT_TRUE(DestroyMenu(menu));
}

}  // namespace
