/*
 * Exercises the machine's DPMI services: descriptors with their bases and limits, locks counted on
 * linear ranges, real-mode callbacks, and mappings of published physical memory. Counts of
 * descriptors and mappings are compared with a reading taken at the start of the test, so what the
 * machine already holds does not matter. The Fail calls switch refusals on to show the error
 * returns, and a machine reset is expected to clear what the tests set up.
 */
#include "platform/dpmi.h"

#include <gtest/gtest.h>

#include "support/fresh_machine.h"

namespace {

using DpmiTest = FreshMachine;

TEST_F(DpmiTest, DescriptorsAllocateAndFree)
{
    int before = DescriptorsInUse();
    int selector = AllocateDescriptors(1);
    ASSERT_GE(selector, 0);
    EXPECT_EQ(DescriptorsInUse(), before + 1);
    EXPECT_EQ(SetSegmentBase(selector, 0xA0000), 0);
    EXPECT_EQ(SetSegmentLimit(selector, 0xFFFF), 0);
    LinearAddress base = 0;
    EXPECT_EQ(GetSegmentBase(selector, &base), 0);
    EXPECT_EQ(base, 0xA0000u);
    EXPECT_EQ(SegmentLimit(selector), 0xFFFFu);
    EXPECT_EQ(FreeDescriptor(selector), 0);
    // The second free of the same selector is refused, so the count drops by one and not by two.
    EXPECT_EQ(FreeDescriptor(selector), -1);
    EXPECT_EQ(DescriptorsInUse(), before);
}

TEST_F(DpmiTest, ProgramSegmentsHaveBaseZeroAndCannotBeFreed)
{
    // Starts at 1 so that the 0 expected below must have been written by the call.
    LinearAddress base = 1;
    ASSERT_EQ(GetSegmentBase(DataSelector(), &base), 0);
    EXPECT_EQ(base, 0u);
    EXPECT_EQ(FreeDescriptor(CodeSelector()), -1);
}

TEST_F(DpmiTest, AllocationFailureOnRequest)
{
    FailDescriptorAllocation(true);
    EXPECT_EQ(AllocateDescriptors(1), -1);
}

// A lock is known by its exact start and length: the two 16-byte locks and the 8-byte lock share a
// start but are counted apart. Two unlocks use up the 16-byte count, the third is refused, and the
// 8-byte lock is the one left in the total.
TEST_F(DpmiTest, LocksAreCountedPerRange)
{
    EXPECT_EQ(LockLinearRegion(0x1000, 16), 0);
    EXPECT_EQ(LockLinearRegion(0x1000, 16), 0);
    EXPECT_EQ(LockLinearRegion(0x1000, 8), 0);
    EXPECT_EQ(LockCount(0x1000, 16), 2);
    EXPECT_EQ(TotalLocks(), 3);
    EXPECT_EQ(UnlockLinearRegion(0x1000, 16), 0);
    EXPECT_EQ(UnlockLinearRegion(0x1000, 16), 0);
    EXPECT_EQ(UnlockLinearRegion(0x1000, 16), -1);
    EXPECT_EQ(TotalLocks(), 1);
}

TEST_F(DpmiTest, LocksCoveringCountEveryRangeAroundTheBytes)
{
    LockLinearRegion(0x1000, 0x100);
    LockLinearRegion(0x1000, 0x100);
    LockLinearRegion(0x1080, 0x10);
    LockLinearRegion(0x2000, 0x10);
    struct Case {
        LinearAddress start;
        size_t length;
        int locks;
    };
    // A lock counts only if it holds the whole range asked about. The 0x10 bytes at 0x1080 lie in
    // both locks at 0x1000 and in their own, which makes 3; 0x20 bytes at 0x10F0 end at 0x1110,
    // beyond the 0x1100 where the larger locks stop.
    const Case cases[] = {
        {0x1000, 0x100, 2}, {0x1080, 0x10, 3}, {0x1088, 1, 3},
        {0x10F0, 0x20, 0},  // runs past the end
        {0x0FFF, 2, 0},     // starts before
        {0x2000, 0x10, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocksCovering(c.start, c.length), c.locks) << std::hex << c.start << "+" << c.length;
}

TEST_F(DpmiTest, RealModeCallbackRunsWithTheCallersRegisters)
{
    // Static, so that the lambda can fill it without a capture. The second block is the one handed
    // over at allocation, and it holds the caller's registers after the call.
    static Registers seen;
    static Registers block;
    uint16_t segment = 0, offset = 0;
    ASSERT_EQ(AllocateRealModeCallback([](Registers& r) { seen = r; }, &block, &segment, &offset), 0);
    Registers regs{};
    regs.ax = 0x1234;
    regs.cx = 0x0280;
    EXPECT_TRUE(CallRealModeCallback(segment, offset, regs));
    EXPECT_EQ(seen.ax, 0x1234);
    EXPECT_EQ(block.cx, 0x0280);
    EXPECT_EQ(FreeRealModeCallback(segment, offset), 0);
    EXPECT_FALSE(CallRealModeCallback(segment, offset, regs));
}

TEST_F(DpmiTest, ConsecutiveDescriptorsUntilTheTableIsFull)
{
    int first = AllocateDescriptors(3);
    ASSERT_GE(first, 0);
    // Selectors of neighbouring descriptors are 8 apart, because the low three bits of a selector
    // hold the privilege level and the table choice, not the index.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SetSegmentBase(static_cast<uint16_t>(first + 8 * i), 0x1000), 0) << i;
    EXPECT_EQ(AllocateDescriptors(0), -1);
    int taken = 0;
    while (AllocateDescriptors(1) >= 0)
        ++taken;
    EXPECT_GT(taken, 0);
    EXPECT_EQ(AllocateDescriptors(1), -1);
    // A freed one is handed out again.
    ASSERT_EQ(FreeDescriptor(static_cast<uint16_t>(first + 8)), 0);
    // The table was full before the middle descriptor of the three was freed, so its selector is
    // the only one that can come back.
    EXPECT_EQ(AllocateDescriptors(1), first + 8);
}

TEST_F(DpmiTest, SelectorsThatWereNeverAllocatedAreRefused)
{
    int selector = AllocateDescriptors(1);
    ASSERT_GE(selector, 0);
    LinearAddress base = 0;
    const uint16_t refused[] = {
        static_cast<uint16_t>(selector + 8),  // the next, not allocated
        static_cast<uint16_t>(selector & ~7),  // the right index, another privilege level
        0xFFFF,
    };
    for (uint16_t bad : refused) {
        EXPECT_EQ(GetSegmentBase(bad, &base), -1) << bad;
        EXPECT_EQ(SetSegmentBase(bad, 0), -1) << bad;
        EXPECT_EQ(SetSegmentLimit(bad, 0), -1) << bad;
        EXPECT_EQ(FreeDescriptor(bad), -1) << bad;
    }
}

TEST_F(DpmiTest, LockCallsFailOnRequestAndChangeNothing)
{
    ASSERT_EQ(LockLinearRegion(0x2000, 32), 0);
    FailLockCalls(true);
    EXPECT_EQ(LockLinearRegion(0x2000, 32), -1);
    EXPECT_EQ(UnlockLinearRegion(0x2000, 32), -1);
    FailLockCalls(false);
    EXPECT_EQ(LockCount(0x2000, 32), 1);
}

TEST_F(DpmiTest, PhysicalMappingStaysInsideWhatADevicePublished)
{
    static uint8_t frame[0x1000];
    PublishPhysicalMemory(0xE0000000, frame, sizeof frame);
    LinearAddress linear = 0;
    ASSERT_EQ(MapPhysicalAddress(0xE0000100, 0x100, &linear), 0);
    // The linear address is the device's own buffer at the same offset: 0xE0000100 is 0x100 past
    // the published start, so it maps to frame + 0x100.
    EXPECT_EQ(linear, reinterpret_cast<LinearAddress>(frame + 0x100));
    EXPECT_EQ(MapPhysicalAddress(0xE0000F00, 0x200, &linear), -1);  // runs past the end
    EXPECT_EQ(MapPhysicalAddress(0xDFFFFF00, 0x200, &linear), -1);  // starts before it
    EXPECT_EQ(MapPhysicalAddress(0xE0000000, 0, &linear), -1);      // maps nothing
}

// Two mappings overlap here, and each is counted and released by the address it was given.
// Withdrawing the physical memory stops new mappings but leaves existing ones, which last until
// they are unmapped or the machine is reset.
TEST_F(DpmiTest, AMappingLastsUntilItsOwnAddressIsUnmapped)
{
    static uint8_t frame[0x1000];
    PublishPhysicalMemory(0xE0000000, frame, sizeof frame);
    int before = PhysicalMappingsInUse();
    LinearAddress whole = 0, part = 0;
    ASSERT_EQ(MapPhysicalAddress(0xE0000000, sizeof frame, &whole), 0);
    ASSERT_EQ(MapPhysicalAddress(0xE0000800, 0x100, &part), 0);
    EXPECT_EQ(PhysicalMappingsInUse(), before + 2);
    // 0xF00 + 0x100 is exactly the 0x1000 bytes mapped; one byte more falls outside.
    EXPECT_TRUE(PhysicalMappingCovers(whole + 0xF00, 0x100));
    EXPECT_FALSE(PhysicalMappingCovers(whole + 0xF00, 0x101)) << "past every mapping";
    EXPECT_EQ(UnmapPhysicalAddress(whole + 4), -1) << "no mapping gave this address";
    EXPECT_EQ(UnmapPhysicalAddress(whole), 0);
    EXPECT_EQ(UnmapPhysicalAddress(whole), -1) << "only once";
    EXPECT_FALSE(PhysicalMappingCovers(whole, 0x10));
    EXPECT_TRUE(PhysicalMappingCovers(part, 0x100)) << "the other mapping stays";
    WithdrawPhysicalMemory(0xE0000000);
    EXPECT_EQ(MapPhysicalAddress(0xE0000000, 0x10, &whole), -1) << "nothing published there now";
    EXPECT_TRUE(PhysicalMappingCovers(part, 0x100)) << "a mapping made before stays";
    ResetMachine();
    EXPECT_FALSE(PhysicalMappingCovers(part, 0x100));
}

TEST_F(DpmiTest, MachineResetFreesDescriptorsLocksAndConventionalMemory)
{
    int before = DescriptorsInUse();
    ASSERT_GE(AllocateDescriptors(2), 0);
    LockLinearRegion(0x3000, 4);
    FailDescriptorAllocation(true);
    ConventionalMemory()[0x400] = 0x12;
    ResetMachine();
    EXPECT_EQ(DescriptorsInUse(), before);
    EXPECT_EQ(TotalLocks(), 0);
    EXPECT_EQ(ConventionalMemory()[0x400], 0);
    // Succeeds only if the reset also cleared the allocation failure switched on above.
    EXPECT_GE(AllocateDescriptors(1), 0);
    LinearAddress base = 1;
    EXPECT_EQ(GetSegmentBase(CodeSelector(), &base), 0);
    EXPECT_EQ(base, 0u);
}

}  // namespace
