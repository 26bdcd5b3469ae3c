/*
 * Checks the allocation wrappers: their count of calls and live blocks, and the switch that makes
 * a chosen call fail so that callers' error paths can be tested. Blocks are freed at the end of
 * each test, also after a forced failure, because a failed call leaves earlier blocks alive.
 */
#include "platform/memory.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/fresh_machine.h"

namespace {

using MemoryTest = FreshMachine;

TEST_F(MemoryTest, CountsCallsAndLiveBlocks)
{
    // Blocks from elsewhere may be live already, so only the difference from this baseline is
    // checked.
    long live = LiveAllocations();
    void* a = AllocateMemory(0);  // a real block even for no bytes
    void* b = ResizeMemory(nullptr, 16);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    b = ResizeMemory(b, 4096);
    ASSERT_NE(b, nullptr);
    // Resizing from null and growing b count as calls like the plain allocation, but growing adds
    // no live block: 3 calls, 2 blocks.
    EXPECT_EQ(AllocationCalls(), 3);
    EXPECT_EQ(LiveAllocations(), live + 2);
    FreeMemory(a);
    FreeMemory(b);
    FreeMemory(nullptr);
    EXPECT_EQ(LiveAllocations(), live);
}

TEST_F(MemoryTest, OnlyTheNthCallFails)
{
    FailAllocationAt(3);
    void* first = AllocateMemory(8);
    void* second = AllocateMemory(8);
    void* third = AllocateMemory(8);
    void* fourth = AllocateMemory(8);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(third, nullptr);
    EXPECT_NE(fourth, nullptr);
    FreeMemory(first);
    FreeMemory(second);
    FreeMemory(fourth);
}

TEST_F(MemoryTest, FailingResizeKeepsTheBlockAndItsContents)
{
    auto* block = static_cast<char*>(AllocateMemory(8));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "kelp", 5);
    long live = LiveAllocations();
    // The position counts from here and not from the reset: the block above already used one call,
    // yet the very next call fails.
    FailAllocationAt(1);
    EXPECT_EQ(ResizeMemory(block, 1 << 20), nullptr);
    EXPECT_STREQ(block, "kelp");
    EXPECT_EQ(LiveAllocations(), live);
    FreeMemory(block);
}

TEST_F(MemoryTest, EveryAfterFailsUntilTurnedOff)
{
    FailAllocationAt(2, true);
    void* first = AllocateMemory(8);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(AllocateMemory(8), nullptr);
    // The refused resize leaves `first` valid, so it is still freed below.
    EXPECT_EQ(ResizeMemory(first, 64), nullptr);
    EXPECT_EQ(AllocateMemory(8), nullptr);
    FailAllocationAt(0);
    void* again = AllocateMemory(8);
    EXPECT_NE(again, nullptr);
    FreeMemory(first);
    FreeMemory(again);
}

TEST_F(MemoryTest, MachineResetTurnsFailureOffAndRestartsTheCount)
{
    // Left armed on purpose: if the reset did not disarm it, the allocation below would return
    // null.
    FailAllocationAt(1, true);
    ResetMachine();
    EXPECT_EQ(AllocationCalls(), 0);
    void* block = AllocateMemory(8);
    EXPECT_NE(block, nullptr);
    FreeMemory(block);
}

}  // namespace
