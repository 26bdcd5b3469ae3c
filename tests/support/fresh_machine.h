// Test fixtures that start every test from power-on.
//   FreshMachine: the bare substitute PC, as the platform's own tests want it.
//   FreshLibrary: the machine with the library just started on it, as a
//                 program sees it in main (the reset frees the library's
//                 selector, so the library is started again).
#pragma once
#include <gtest/gtest.h>

#include "gfx/display/library_startup.h"
#include "platform/machine.h"

class FreshMachine : public ::testing::Test {
protected:
    void SetUp() override { ResetMachine(); }
    void TearDown() override { ResetMachine(); }
};

class FreshLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetMachine();
        RestartLibrary();
    }
    void TearDown() override
    {
        ResetMachine();
        RestartLibrary();
    }
};
