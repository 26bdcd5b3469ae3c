// Guards the library tests share.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "gfx/display/error.h"
#include "platform/memory.h"
#include "support/fresh_machine.h"

// A fresh machine with the library's errors non-fatal and cleared; at the end
// nothing a test allocated may still be allocated.
class NoLeftoverAllocations : public FreshMachine {
protected:
    void SetUp() override
    {
        FreshMachine::SetUp();
        ErrorMode = 0;
        ErrorFlags = 0;
        liveBefore = LiveAllocations();
    }
    void TearDown() override
    {
        EXPECT_EQ(LiveAllocations(), liveBefore);
        FreshMachine::TearDown();
    }
    long liveBefore = 0;
};

// Death tests in this scope run in a child started afresh (the test binary
// run again for one test alone), so the child sees the state as loaded.
class FreshProcessDeathTests {
public:
    FreshProcessDeathTests() : saved_(GTEST_FLAG_GET(death_test_style))
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
    ~FreshProcessDeathTests() { GTEST_FLAG_SET(death_test_style, saved_); }

private:
    std::string saved_;
};
