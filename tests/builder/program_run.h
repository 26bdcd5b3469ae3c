// Runs the built plinker the way a user does (the i686 compiler and binutils
// run through RunProgram).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/program_run.h"

inline const std::string PLINKER = KELP_BINARY_DIR "/plinker";

// plinker with the given arguments; fails the test when the tool is not built.
inline ProgramRun RunPlinker(const std::vector<std::string>& arguments, rlim_t addressSpace = 0)
{
    EXPECT_TRUE(std::filesystem::exists(PLINKER)) << PLINKER << " is missing: build the plinker target";
    std::vector<std::string> all{PLINKER};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunProgram(all, addressSpace);
}
