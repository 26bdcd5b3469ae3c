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
    EXPECT_EQ(FreeDescriptor(selector), -1);
    EXPECT_EQ(DescriptorsInUse(), before);
}

TEST_F(DpmiTest, ProgramSegmentsHaveBaseZeroAndCannotBeFreed)
{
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

TEST_F(DpmiTest, RealModeCallbackRunsWithTheCallersRegisters)
{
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

}  // namespace
