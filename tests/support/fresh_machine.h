// A test fixture that starts every test on a machine at power-on state.
#pragma once
#include <gtest/gtest.h>

#include "platform/machine.h"

class FreshMachine : public ::testing::Test {
protected:
    void SetUp() override { ResetMachine(); }
    void TearDown() override { ResetMachine(); }
};
