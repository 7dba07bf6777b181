// Global and local memory blocks through their public calls: handles, locks, zero-fill,
// reallocation, bad handles and the injected allocation failures.
#include "win/kernel/kernel.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Drives the Global* and Local* calls the way a program would and checks return values, flags,
// sizes and contents. The fixture notes how many blocks are live before a test body and compares
// again afterwards, so a test has to free whatever it got, including blocks from calls that were
// partly meant to fail. Failure injection is shared state outside the fixture, so it is cleared on
// both sides of a test and cannot spill into the next one.
class KernelMemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KernelResetAllocationFailures();
        liveAtStart = KernelLiveBlocks();
    }
    void TearDown() override
    {
        KernelResetAllocationFailures();
        EXPECT_EQ(KernelLiveBlocks(), liveAtStart) << "a block was leaked";
    }
    // The leak check compares against this count rather than zero, so blocks that were live before
    // the test are not held against it.
    int liveAtStart = 0;
};

// An empty range counts as a match, because the loop never runs for size 0.
bool AllBytesAre(const void* data, size_t size, uint8_t value)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        if (bytes[i] != value) return false;
    return true;
}

TEST_F(KernelMemoryTest, ZeroInitFillsAndPlainBlocksDoNot)
{
    struct Case {
        UINT flags;
        bool zeroed;
    };
    const Case cases[] = {
        {GMEM_MOVEABLE, false},
        {GMEM_FIXED, false},
        {GHND, true},
        {GPTR, true},
        {GMEM_MOVEABLE | GMEM_ZEROINIT, true},
    };
    for (const Case& c : cases) {
        HGLOBAL block = GlobalAlloc(c.flags, 640);
        ASSERT_NE(block, nullptr) << "flags " << c.flags;
        void* data = GlobalLock(block);
        ASSERT_NE(data, nullptr);
        // For the two plain cases this demands at least one nonzero byte among the 640, so the
        // result depends on what the allocator leaves in a block that did not ask for zeroes.
        EXPECT_EQ(AllBytesAre(data, 640, 0), c.zeroed) << "flags " << c.flags;
        GlobalUnlock(block);
        EXPECT_EQ(GlobalFree(block), nullptr);
    }
}

TEST_F(KernelMemoryTest, LocalBlocksZeroFillWithLhnd)
{
    HLOCAL block = LocalAlloc(LHND, 128);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(LocalSize(block), 128u);
    void* data = LocalLock(block);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(AllBytesAre(data, 128, 0));
    EXPECT_FALSE(LocalUnlock(block));
    EXPECT_EQ(LocalFree(block), nullptr);
}

TEST_F(KernelMemoryTest, LockCountsNestAndALockedBlockCannotBeFreed)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(block, nullptr);
    void* first = GlobalLock(block);
    EXPECT_EQ(GlobalLock(block), first);
    // The lock count shares the flags word with other bits, so it is masked out before comparing;
    // two locks read as 2.
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 2u);
    EXPECT_EQ(GlobalFree(block), block) << "freeing a locked block must fail";
    // The result tells whether the block is still locked, not whether the call worked: the count
    // goes 2 to 1 (true), then 1 to 0 (false), and a further call stays at 0 (false).
    EXPECT_TRUE(GlobalUnlock(block)) << "still locked once";
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalUnlock(block)) << "unlocking an unlocked block stays at 0";
    EXPECT_EQ(GlobalHandle(first), block);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST_F(KernelMemoryTest, HandlesAreNeverZeroDistinctAndNotReused)
{
    HGLOBAL a = GlobalAlloc(GHND, 8);
    HGLOBAL b = GlobalAlloc(GHND, 8);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Freed before the next allocation of the same size, which is the moment a recycled handle
    // would show up.
    GlobalFree(a);
    HGLOBAL c = GlobalAlloc(GHND, 8);
    EXPECT_NE(c, a) << "a freed handle came back for a new block";
    EXPECT_EQ(GlobalLock(a), nullptr) << "a stale handle still locks";
    GlobalFree(b);
    GlobalFree(c);
}

TEST_F(KernelMemoryTest, BadHandlesAreRefusedByEveryCall)
{
    HLOCAL local = LocalAlloc(LHND, 8);
    // This handle is valid for the Local calls, so refusing it takes a check of the family and not
    // just of whether the handle exists.
    HGLOBAL wrongFamily = reinterpret_cast<HGLOBAL>(local);
    HGLOBAL bogus = reinterpret_cast<HGLOBAL>(uintptr_t{0x12345});
    for (HGLOBAL bad : {HGLOBAL{nullptr}, wrongFamily, bogus}) {
        EXPECT_EQ(GlobalLock(bad), nullptr);
        EXPECT_FALSE(GlobalUnlock(bad));
        EXPECT_EQ(GlobalSize(bad), 0u);
        EXPECT_EQ(GlobalReAlloc(bad, 16, GMEM_MOVEABLE), nullptr);
        // GlobalFree reports failure by giving the handle back and success by returning null.
        EXPECT_EQ(GlobalFree(bad), bad);
    }
    // The refused Global calls must have left the local block intact, so it still frees normally.
    EXPECT_EQ(LocalFree(local), nullptr);
}

TEST_F(KernelMemoryTest, ZeroByteBlockIsDiscardedAndLocksToNull)
{
    // Asking for zero bytes still yields a handle, but one without memory behind it. The lock
    // returns null, so there is no lock to undo before freeing.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_NE(GlobalFlags(block) & GMEM_DISCARDED, 0u);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST_F(KernelMemoryTest, SizeLimitsRefuseWildSizes)
{
    // One byte past each limit is the smallest size that must be refused. The largest 32-bit value
    // is tried as well, since adding anything to it in 32 bits would wrap round to a small size.
    EXPECT_EQ(LocalAlloc(LHND, KERNEL_MAX_LOCAL_BYTES + 1), nullptr);
    EXPECT_EQ(GlobalAlloc(GHND, KERNEL_MAX_GLOBAL_BYTES + 1), nullptr);
    EXPECT_EQ(GlobalAlloc(GHND, 0xFFFFFFFFu), nullptr);
}

TEST_F(KernelMemoryTest, ReAllocKeepsContentsAndZeroFillsGrowth)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(block), "abcd", 4);
    GlobalUnlock(block);
    // Zero-fill on reallocation applies only to the added bytes: the first 4 survive and the 4092
    // after them read as zero. The block is unlocked first, so it is free to move.
    ASSERT_EQ(GlobalReAlloc(block, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
    EXPECT_EQ(GlobalSize(block), 4096u);
    const uint8_t* data = static_cast<const uint8_t*>(GlobalLock(block));
    EXPECT_EQ(std::memcmp(data, "abcd", 4), 0);
    EXPECT_TRUE(AllBytesAre(data + 4, 4092, 0));
    GlobalUnlock(block);
    ASSERT_EQ(GlobalReAlloc(block, 2, 0), block);
    EXPECT_EQ(GlobalSize(block), 2u);
    GlobalFree(block);
}

TEST_F(KernelMemoryTest, ALockedBlockGrowsOnlyWhenAllowedToMove)
{
    // While the block is locked the caller holds its address, so growing it from 8 to 65536 bytes
    // without GMEM_MOVEABLE has to fail rather than move it.
    HGLOBAL block = GlobalAlloc(GHND, 8);
    void* locked = GlobalLock(block);
    EXPECT_EQ(GlobalReAlloc(block, 1 << 16, 0), nullptr);
    EXPECT_EQ(GlobalSize(block), 8u) << "a failed reallocation changed the block";
    // Locking again proves the address did not change. It also raises the count to 2, which is why
    // two unlocks come before the free.
    EXPECT_EQ(GlobalLock(block), locked);
    GlobalUnlock(block);
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST_F(KernelMemoryTest, InjectedFailureByCountHitsExactlyTheNthAllocation)
{
    // The failing call is counted from here: 640 bytes is the first, the local 128 the second, and
    // the first 104 the third. The fourth asks for the same 104 bytes and succeeds, so the count
    // decides and not the size.
    KernelFailAllocation(3);
    HGLOBAL first = GlobalAlloc(GHND, 640);
    HLOCAL second = LocalAlloc(LHND, 128);  // local and global count together
    HGLOBAL third = GlobalAlloc(GHND, 104);
    HGLOBAL fourth = GlobalAlloc(GHND, 104);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(third, nullptr);
    EXPECT_NE(fourth, nullptr) << "only one allocation should fail";
    GlobalFree(first);
    LocalFree(second);
    GlobalFree(fourth);
}

TEST_F(KernelMemoryTest, InjectedFailureBySizeHitsEverySuchAllocationUntilReset)
{
    KernelFailAllocationsOfSize(104);
    HGLOBAL other = GlobalAlloc(GHND, 640);
    EXPECT_NE(other, nullptr);
    EXPECT_EQ(GlobalAlloc(GHND, 104), nullptr);
    EXPECT_EQ(LocalAlloc(LHND, 104), nullptr);
    // A reallocation is matched by its new size. The failure must leave the old block whole, still
    // at 640 bytes.
    EXPECT_EQ(GlobalReAlloc(other, 104, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalSize(other), 640u);
    KernelResetAllocationFailures();
    HGLOBAL now = GlobalAlloc(GHND, 104);
    EXPECT_NE(now, nullptr);
    GlobalFree(now);
    GlobalFree(other);
}

TEST_F(KernelMemoryTest, ModifyChangesFlagsOnlyAndLocalBlocksReallocateToo)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 32);
    long before = KernelAllocationCount();
    // With GMEM_MODIFY the size argument is ignored, so passing 0 neither shrinks nor discards the
    // 32-byte block.
    ASSERT_EQ(GlobalReAlloc(block, 0, GMEM_MODIFY | GMEM_DISCARDABLE), block);
    EXPECT_EQ(GlobalSize(block), 32u) << "GMEM_MODIFY resized the block";
    EXPECT_NE(GlobalFlags(block) & GMEM_DISCARDABLE, 0u);
    EXPECT_EQ(KernelAllocationCount(), before) << "a flag change is no allocation";
    GlobalFree(block);

    HLOCAL local = LocalAlloc(LMEM_MOVEABLE, 8);
    std::memcpy(LocalLock(local), "12345678", 8);
    LocalUnlock(local);
    // Fails just the next allocation, which here is the one made inside LocalReAlloc. The block
    // stays at 8 bytes, and the next try succeeds without a reset because the failure is used up.
    KernelFailAllocation(1);
    EXPECT_EQ(LocalReAlloc(local, 64, LMEM_MOVEABLE), nullptr);
    EXPECT_EQ(LocalSize(local), 8u);
    ASSERT_EQ(LocalReAlloc(local, 64, LMEM_MOVEABLE | LMEM_ZEROINIT), local);
    const char* data = static_cast<const char*>(LocalLock(local));
    EXPECT_EQ(std::memcmp(data, "12345678", 8), 0);
    EXPECT_TRUE(AllBytesAre(data + 8, 56, 0));
    LocalUnlock(local);
    EXPECT_EQ(LocalReAlloc(local, KERNEL_MAX_LOCAL_BYTES + 1, LMEM_MOVEABLE), nullptr);
    LocalFree(local);
}

TEST_F(KernelMemoryTest, AFixedBlocksHandleIsItsAddress)
{
    HLOCAL fixed = LocalAlloc(LPTR, 16);
    ASSERT_NE(fixed, nullptr);
    // A fixed block needs no lookup: its handle cast to a pointer is the data, which is why the
    // copy below writes straight through the handle.
    EXPECT_EQ(LocalLock(fixed), static_cast<void*>(fixed));
    EXPECT_EQ(LocalFlags(fixed) & LMEM_LOCKCOUNT, 0u) << "a fixed block keeps no lock count";
    EXPECT_FALSE(LocalUnlock(fixed));
    std::memcpy(fixed, "fixed", 6);
    EXPECT_EQ(LocalReAlloc(fixed, 4096, 0), nullptr) << "a fixed block moved unasked";
    // LMEM_MOVEABLE permits a move here, and since the handle is the address, a move changes the
    // handle. Callers must go on with the returned one.
    HLOCAL moved = LocalReAlloc(fixed, 4096, LMEM_MOVEABLE);
    ASSERT_NE(moved, nullptr);
    EXPECT_STREQ(static_cast<const char*>(LocalLock(moved)), "fixed");
    // The block may also grow in place. Only after a real move must the old address stop naming a
    // block.
    if (moved != fixed) {
        EXPECT_EQ(LocalSize(fixed), 0u) << "the old address still names a block";
    }
    EXPECT_EQ(LocalFree(moved), nullptr);
}

TEST_F(KernelMemoryTest, AllocationCountLetsATestFailEachStepInTurn)
{
    // The counter keeps running across tests, so only the difference means anything. With 2
    // allocations counted, a test could then fail number 1 and number 2 in turn.
    long before = KernelAllocationCount();
    HGLOBAL a = GlobalAlloc(GHND, 1);
    HLOCAL b = LocalAlloc(LHND, 1);
    EXPECT_EQ(KernelAllocationCount() - before, 2);
    GlobalFree(a);
    LocalFree(b);
}

}  // namespace
