// The handle table shared by USER and GDI, at small widths so that its limits are reached:
// the lowest free slot is taken, a full table answers 0, generations run round without
// reaching 0, and a value with bits above the handle's width finds nothing.
#include "win/kernel/handle_table.h"

#include <gtest/gtest.h>

namespace {

// Three slots (values 1..3 in two bits) and generations 1..3 (two bits).
using TinyTable = HandleTable<int, 2, 2>;

uintptr_t Add(TinyTable& t, int v) { return t.Add(std::make_unique<int>(v)); }

TEST(HandleTable, TheLowestFreeSlotIsTakenFirst)
{
    TinyTable t;
    uintptr_t a = Add(t, 1), b = Add(t, 2), c = Add(t, 3);
    EXPECT_EQ(a & 3, 1u);
    EXPECT_EQ(b & 3, 2u);
    EXPECT_EQ(c & 3, 3u);
    ASSERT_NE(t.Remove(a), nullptr);
    ASSERT_NE(t.Remove(c), nullptr);
    uintptr_t d = Add(t, 4), e = Add(t, 5);
    EXPECT_EQ(d & 3, 1u);  // a's slot, though c's was freed last
    EXPECT_EQ(e & 3, 3u);
    EXPECT_EQ(*t.Find(d), 4);
    EXPECT_EQ(*t.Find(e), 5);
    EXPECT_EQ(t.LiveCount(), 3);
}

TEST(HandleTable, AFullTableAnswersZeroAndTakesAFreedSlotAgain)
{
    TinyTable t;
    Add(t, 1);
    uintptr_t b = Add(t, 2);
    Add(t, 3);
    EXPECT_EQ(Add(t, 4), 0u);
    EXPECT_EQ(t.LiveCount(), 3);
    ASSERT_NE(t.Remove(b), nullptr);
    uintptr_t d = Add(t, 5);
    EXPECT_EQ(d & 3, b & 3);
    EXPECT_NE(d, b);
    EXPECT_EQ(t.Find(b), nullptr);
    EXPECT_EQ(*t.Find(d), 5);
}

TEST(HandleTable, GenerationsRunRoundWithoutZero)
{
    TinyTable t;
    uintptr_t seen[4];
    for (uintptr_t& v : seen) {
        v = Add(t, 7);
        ASSERT_NE(t.Remove(v), nullptr);
        EXPECT_EQ(t.Remove(v), nullptr);  // a second removal finds nothing
    }
    EXPECT_EQ(seen[0] >> 2, 1u);
    EXPECT_EQ(seen[1] >> 2, 2u);
    EXPECT_EQ(seen[2] >> 2, 3u);
    EXPECT_EQ(seen[3] >> 2, 1u);  // after 3 comes 1 again, never 0
}

TEST(HandleTable, ValuesOutsideTheHandlesWidthFindNothing)
{
    TinyTable t;
    uintptr_t a = Add(t, 1);
    EXPECT_EQ(*t.Find(a), 1);
    EXPECT_EQ(t.Find(a | uintptr_t(1) << 4), nullptr);
    EXPECT_EQ(t.Find(a & ~uintptr_t(3)), nullptr);  // slot 0 is no handle
    EXPECT_EQ(t.Find(a + 1), nullptr);              // a slot never filled
    EXPECT_EQ(t.Remove(a | uintptr_t(1) << 4), nullptr);
    EXPECT_EQ(*t.Find(a), 1);
}

}  // namespace
