/*
 * Checks when raised interrupts run their handlers: at once, after interrupts are enabled again,
 * after a running handler returns, or not at all. The handlers write to the shared list Ran, so
 * its order is the order of execution; tests clear it before they raise anything.
 */
#include "platform/interrupts.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/fresh_machine.h"

namespace {

using InterruptsTest = FreshMachine;

std::vector<int> Ran;

// A handler gets no arguments, so its vector number is built in as a template parameter.
template <int VECTOR>
void RecordHandler()
{
    Ran.push_back(VECTOR);
}

TEST_F(InterruptsTest, RaisedInterruptRunsAtOnceWhileEnabled)
{
    Ran.clear();
    SetProtectedModeVector(9, RecordHandler<9>);
    EXPECT_EQ(GetProtectedModeVector(9), RecordHandler<9>);
    RaiseInterrupt(9);
    EXPECT_EQ(Ran, std::vector<int>{9});
    EXPECT_FALSE(InterruptPending(9));
}

// CLI holds requests (one each line, as the controller latches them) and STI
// delivers them, lowest vector first.
TEST_F(InterruptsTest, DisabledInterruptsAreHeldUntilEnabled)
{
    Ran.clear();
    SetProtectedModeVector(9, RecordHandler<9>);
    SetProtectedModeVector(8, RecordHandler<8>);
    DisableInterrupts();
    EXPECT_FALSE(InterruptsEnabled());
    RaiseInterrupt(9);
    RaiseInterrupt(9);
    RaiseInterrupt(8);
    EXPECT_TRUE(Ran.empty());
    EXPECT_TRUE(InterruptPending(9));
    EnableInterrupts();
    EXPECT_TRUE(InterruptsEnabled());
    EXPECT_EQ(Ran, (std::vector<int>{8, 9}));
    EXPECT_FALSE(InterruptPending(8));
    EXPECT_FALSE(InterruptPending(9));
}

int Repeats;

// A device that asserts its line again while the handler runs (the next byte
// of a FIFO, say).
void ReRaisingHandler()
{
    Ran.push_back(9);
    if (--Repeats > 0)
        RaiseInterrupt(9);
}

TEST_F(InterruptsTest, RequestRaisedInsideAHandlerRunsWhenItReturns)
{
    Ran.clear();
    // The handler counts down before it raises: 3 becomes 2, then 1, then 0, giving three runs.
    Repeats = 3;
    SetProtectedModeVector(9, ReRaisingHandler);
    RaiseInterrupt(9);
    EXPECT_EQ(Ran, (std::vector<int>{9, 9, 9}));
    EXPECT_FALSE(InterruptPending(9));
}

void RaiseLowerLine()
{
    Ran.push_back(9);
    RaiseInterrupt(8);
    Ran.push_back(-9);  // the handler finished before the lower line ran
}

TEST_F(InterruptsTest, LowerLineRaisedInsideAHandlerWaitsForItButNotLonger)
{
    Ran.clear();
    SetProtectedModeVector(9, RaiseLowerLine);
    SetProtectedModeVector(8, RecordHandler<8>);
    RaiseInterrupt(9);
    EXPECT_EQ(Ran, (std::vector<int>{9, -9, 8}));
}

TEST_F(InterruptsTest, RequestWithoutAHandlerIsDropped)
{
    Ran.clear();
    RaiseInterrupt(9);
    EXPECT_FALSE(InterruptPending(9));
    SetProtectedModeVector(9, RecordHandler<9>);
    // Enabling delivers held requests, so an empty list shows that the request was not kept for
    // the handler installed later.
    EnableInterrupts();
    EXPECT_TRUE(Ran.empty());
}

TEST_F(InterruptsTest, RealModeServicesAnswerTheirNumberOnly)
{
    ClaimRealModeInterrupt(0x7F, [](Registers& r) { r.ax = static_cast<uint16_t>(r.ax + 1); });
    Registers regs{};
    regs.ax = 41;
    RealModeInterrupt(0x7F, regs);
    EXPECT_EQ(regs.ax, 42);
    regs.ebx = 0xDEADBEEF;
    RealModeInterrupt(0x7E, regs);  // nothing there: registers as they were
    EXPECT_EQ(regs.ax, 42);
    EXPECT_EQ(regs.ebx, 0xDEADBEEFu);
}

TEST_F(InterruptsTest, MachineResetClearsFlagVectorsAndHeldRequests)
{
    Ran.clear();
    SetProtectedModeVector(9, RecordHandler<9>);
    DisableInterrupts();
    // Held because interrupts are disabled; the reset must discard it, not deliver it when it
    // enables them.
    RaiseInterrupt(9);
    ResetMachine();
    EXPECT_TRUE(InterruptsEnabled());
    EXPECT_EQ(GetProtectedModeVector(9), nullptr);
    EXPECT_FALSE(InterruptPending(9));
    EXPECT_TRUE(Ran.empty());
}

}  // namespace
