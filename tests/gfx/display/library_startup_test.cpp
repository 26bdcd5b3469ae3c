/*
 * Checks what the library takes at startup, what it gives back at shutdown, and where both fall in
 * the life of the process. Startup claims one descriptor for VramSelector and five locks for the
 * error state, so most tests compare descriptor and lock totals around InitLibrary, RestartLibrary
 * and ShutdownLibrary. Tests that end the process run in a child and report through its exit
 * status and stderr. The others use a fixture that restarts the library for each test.
 */
#include "gfx/display/library_startup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gfx/display/error.h"
#include "platform/dpmi.h"
#include "platform/exit.h"
#include "support/test_guards.h"

namespace {

// The program's own code and data descriptors.
constexpr int PROGRAM_DESCRIPTORS = 2;
// The error state's residency: four data ranges and the hook's code.
constexpr int ERROR_STATE_LOCKS = 5;

// The hook's code is locked from its first byte over more than a stub.
bool HoldsTheHooksCode()
{
    // Asks for locks that cover the first 16 bytes, not for one exact range, so the test need not
    // know the length of the hook's code.
    return LocksCovering(reinterpret_cast<LinearAddress>(DefaultErrorHook), 16) == 1;
}

bool HoldsErrorStateLocks()
{
    // The exact count of 1 per range rules out double locking, and the total rules out locks on
    // anything else.
    return LockCount(reinterpret_cast<LinearAddress>(ErrorText), sizeof ErrorText) == 1 &&
           LockCount(reinterpret_cast<LinearAddress>(&ErrorFlags), sizeof ErrorFlags) == 1 &&
           LockCount(reinterpret_cast<LinearAddress>(&ErrorMode), sizeof ErrorMode) == 1 &&
           LockCount(reinterpret_cast<LinearAddress>(&ErrorHook), sizeof ErrorHook) == 1 &&
           HoldsTheHooksCode() && TotalLocks() == ERROR_STATE_LOCKS;
}

bool SelectorIsAllocated(uint32_t selector)
{
    LinearAddress base = 0;
    // Success of the base lookup serves as the sign that a selector is allocated; the base itself
    // is ignored. The program's own two selectors would pass as well, so they are excluded.
    return GetSegmentBase(static_cast<uint16_t>(selector), &base) == 0 &&
           selector != CodeSelector() && selector != DataSelector();
}


// In a child started afresh: the library started itself before main.
TEST(LibraryAtLoad, IsStartedBeforeMain)
{
    FreshProcessDeathTests freshProcess;
    // The checks run in the child, so their outcome travels back as its exit status: 0 for
    // started, 2 for not.
    EXPECT_EXIT(
        {
            bool started = LibraryInitialised == 1 && ErrorHook == DefaultErrorHook &&
                           SelectorIsAllocated(VramSelector) && HoldsErrorStateLocks();
            std::exit(started ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

void SayWhetherLibraryIsStarted()
{
    // Written to stderr because that is the stream EXPECT_EXIT matches.
    std::fprintf(stderr, "library started: %d\n", LibraryInitialised);
}

// The shutdown's exit handler goes in before main, so the application's own
// handlers still find the library up.
TEST(LibraryAtExit, ShutsDownAfterTheApplicationsExitHandlers)
{
    // Reading 1 in the handler proves that shutdown had not run yet. The pattern is anchored at
    // both ends, so no other output may appear.
    EXPECT_EXIT(
        {
            AddExitHandler(SayWhetherLibraryIsStarted);
            ExitProgram(0);
        },
        ::testing::ExitedWithCode(0), "^library started: 1\n$");
}

class LibraryStartupTest : public FreshMachine {
protected:
    void SetUp() override
    {
        // The base setup comes first, so the restart takes its selector and locks from the machine
        // it has prepared.
        FreshMachine::SetUp();
        RestartLibrary();
    }
};

TEST_F(LibraryStartupTest, StartupTakesTheSelectorAndTheErrorStateLocks)
{
    EXPECT_EQ(LibraryInitialised, 1);
    EXPECT_TRUE(SelectorIsAllocated(VramSelector));
    EXPECT_EQ(DescriptorsInUse(), PROGRAM_DESCRIPTORS + 1);
    EXPECT_TRUE(HoldsErrorStateLocks());
    EXPECT_EQ(ErrorHook, DefaultErrorHook);
}

TEST_F(LibraryStartupTest, StartingTwiceTakesNothingMore)
{
    uint32_t selector = VramSelector;
    InitLibrary();
    EXPECT_EQ(VramSelector, selector);
    EXPECT_EQ(DescriptorsInUse(), PROGRAM_DESCRIPTORS + 1);
    EXPECT_EQ(TotalLocks(), ERROR_STATE_LOCKS);
}

TEST_F(LibraryStartupTest, StartupPutsTheDefaultHookBack)
{
    ErrorHook = nullptr;
    RestartLibrary();
    EXPECT_EQ(ErrorHook, DefaultErrorHook);
}

TEST_F(LibraryStartupTest, ShutdownReleasesEverythingStartupTook)
{
    // Saved before shutdown, so the check below asks about the selector that was really in use.
    uint32_t selector = VramSelector;
    ShutdownLibrary();
    EXPECT_EQ(LibraryInitialised, 0);
    EXPECT_EQ(TotalLocks(), 0);
    EXPECT_EQ(DescriptorsInUse(), PROGRAM_DESCRIPTORS);
    EXPECT_FALSE(SelectorIsAllocated(selector));
}

TEST_F(LibraryStartupTest, ShutdownTwiceOrBeforeStartupIsHarmless)
{
    ShutdownLibrary();
    int selector = AllocateDescriptors(1);  // may reuse the freed number
    // Together with the new descriptor this is something the library does not own. A second
    // shutdown that released its old selector or locks again could take these away, or upset the
    // totals.
    LockLinearRegion(0x4000, 16);
    ShutdownLibrary();
    EXPECT_TRUE(SelectorIsAllocated(static_cast<uint32_t>(selector)));
    EXPECT_EQ(LockCount(0x4000, 16), 1);
    EXPECT_EQ(TotalLocks(), 1);
}

TEST_F(LibraryStartupTest, ShutdownWithLockFailuresStillCompletes)
{
    // Failing unlocks must not stop shutdown from freeing the descriptor. The lock total is not
    // checked, since a failed unlock may leave its range locked.
    FailLockCalls(true);
    ShutdownLibrary();
    FailLockCalls(false);
    EXPECT_EQ(LibraryInitialised, 0);
    EXPECT_EQ(DescriptorsInUse(), PROGRAM_DESCRIPTORS);
}

TEST_F(LibraryStartupTest, StartupWithLockFailuresStillStarts)
{
    // The fixture has already started the library, so the machine is reset to make this startup
    // meet the failures from a clean state.
    ResetMachine();
    FailLockCalls(true);
    RestartLibrary();
    FailLockCalls(false);
    EXPECT_EQ(LibraryInitialised, 1);
    EXPECT_TRUE(SelectorIsAllocated(VramSelector));
}

void SayLibraryState()
{
    std::fprintf(stderr, "started %d, locks %d\n", LibraryInitialised, TotalLocks());
}

TEST_F(LibraryStartupTest, NoSelectorLeftPrintsAndExitsWithStatus1)
{
    // Status 3 would mean RestartLibrary returned instead of exiting. The handler's line shows the
    // order of startup: the five error state locks are already held when the selector fails, while
    // LibraryInitialised is still 0.
    EXPECT_EXIT(
        {
            ResetMachine();
            AddExitHandler(SayLibraryState);
            FailDescriptorAllocation(true);
            RestartLibrary();
            std::exit(3);
        },
        ::testing::ExitedWithCode(1),
        "^Plixo error: Vram selector could not be allocated\\.\nstarted 0, locks 5\n$");
}

}  // namespace
