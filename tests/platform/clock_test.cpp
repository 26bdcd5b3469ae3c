/*
 * Checks that the machine's clock stands still in virtual time until it is advanced or slept on,
 * that switching to the real clock and back does not turn time backwards, and that a machine reset
 * returns to virtual time zero.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include "support/fresh_machine.h"

namespace {

using ClockTest = FreshMachine;

TEST_F(ClockTest, VirtualTimeMovesOnlyWhenTheMachineWaits)
{
    EXPECT_TRUE(MachineClockIsVirtual());
    EXPECT_EQ(MachineMicros(), 0u);
    AdvanceVirtualClock(250);
    EXPECT_EQ(MachineMicros(), 250u);
    SleepUntilMicros(3'600'000'000ull);  // an hour, at once
    EXPECT_EQ(MachineMicros(), 3'600'000'000ull);
    SleepUntilMicros(10);  // a time already past leaves the clock alone
    EXPECT_EQ(MachineMicros(), 3'600'000'000ull);
}

TEST_F(ClockTest, SwitchingClocksKeepsTimeMonotonic)
{
    AdvanceVirtualClock(5'000'000);
    UseRealClock(true);
    EXPECT_FALSE(MachineClockIsVirtual());
    uint64_t onReal = MachineMicros();
    EXPECT_GE(onReal, 5'000'000u);
    AdvanceVirtualClock(1'000'000'000);  // no effect on the real clock
    // The clock stood at 5,000,000 or more, so an advance that took effect would give at least
    // 1,005,000,000 and break this bound.
    EXPECT_LT(MachineMicros(), 1'000'000'000u);
    SleepUntilMicros(onReal + 2000);
    uint64_t slept = MachineMicros();
    EXPECT_GE(slept, onReal + 2000);
    UseRealClock(false);
    EXPECT_TRUE(MachineClockIsVirtual());
    EXPECT_GE(MachineMicros(), slept);
}

TEST_F(ClockTest, MachineResetReturnsToVirtualTimeZero)
{
    UseRealClock(true);
    ResetMachine();
    EXPECT_TRUE(MachineClockIsVirtual());
    EXPECT_EQ(MachineMicros(), 0u);
}

}  // namespace
