/*
 * Checks the lock and unlock calls for data and code, and the code length worked out from two
 * addresses. Both pairs of calls run through the same table-driven steps, differing only in the
 * segment base they must add.
 */
#include "gfx/display/locked_memory.h"

#include <gtest/gtest.h>

#include "platform/dpmi.h"
#include "support/fresh_machine.h"

namespace {

using LockedMemoryTest = FreshMachine;

// Segment bases that differ, so a primitive that adds the wrong one (or
// none) locks a range the test does not find.
constexpr LinearAddress DATA_BASE = 0x10000;
constexpr LinearAddress CODE_BASE = 0x20000;

// The base is what the pair must add to a pointer to get the linear address it locks.
struct Primitive {
    const char* name;
    int (*lock)(const void*, size_t);
    int (*unlock)(const void*, size_t);
    LinearAddress base;
};

const Primitive PRIMITIVES[] = {
    {"data", LockData, UnlockData, DATA_BASE},
    {"code", LockCode, UnlockCode, CODE_BASE},
};

TEST_F(LockedMemoryTest, EachPrimitiveWorksOnItsSegmentsLinearRange)
{
    // Both bases are set before any locking, because the expected linear addresses below are built
    // from them.
    ASSERT_EQ(SetSegmentBase(DataSelector(), DATA_BASE), 0);
    ASSERT_EQ(SetSegmentBase(CodeSelector(), CODE_BASE), 0);
    static const char block[64] = {};
    for (const Primitive& primitive : PRIMITIVES) {
        SCOPED_TRACE(primitive.name);
        LinearAddress linear = primitive.base + reinterpret_cast<LinearAddress>(block + 8);
        EXPECT_EQ(primitive.lock(block + 8, 24), 0);
        // Locks on one range add up: two locks need two unlocks, and a third unlock has nothing
        // left to release and returns -1.
        EXPECT_EQ(primitive.lock(block + 8, 24), 0);
        EXPECT_EQ(LockCount(linear, 24), 2);
        EXPECT_EQ(TotalLocks(), 2);
        EXPECT_EQ(primitive.unlock(block + 8, 24), 0);
        EXPECT_EQ(primitive.unlock(block + 8, 24), 0);
        EXPECT_EQ(TotalLocks(), 0);
        EXPECT_EQ(primitive.unlock(block + 8, 24), -1);
    }
}

TEST_F(LockedMemoryTest, FailingHostCallsReportMinusOneAndLockNothing)
{
    static const int word = 0;
    // The switch makes unlocking fail as well as locking, so both results are checked while it is
    // on.
    FailLockCalls(true);
    for (const Primitive& primitive : PRIMITIVES) {
        SCOPED_TRACE(primitive.name);
        EXPECT_EQ(primitive.lock(&word, sizeof word), -1);
        EXPECT_EQ(primitive.unlock(&word, sizeof word), -1);
    }
    FailLockCalls(false);
    EXPECT_EQ(TotalLocks(), 0);
}

TEST(CodeLengthTest, SpansToTheMarkerOrOneByte)
{
    static const char code[32] = {};
    struct Case {
        const void* start;
        const void* end;
        size_t length;
    };
    // The length is end minus start, 20 in the first case. A marker at or before the start gives
    // 1, where a plain subtraction would give 0 or wrap to a huge size_t.
    const Case cases[] = {
        {code, code + 20, 20},
        {code + 20, code, 1},  // the marker was placed before the routine
        {code, code, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodeLength(c.start, c.end), c.length);
}

}  // namespace
