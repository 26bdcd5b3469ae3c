// scripts/run-demo as a user runs it: on a build that is up to date it says
// in one line that it builds and then runs kelp, without the build's own
// messages; a build that fails shows them all, and kelp does not run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/program_run.h"

namespace {

const std::string RUN_DEMO = KELP_SOURCE_DIR "/scripts/run-demo";

TEST(RunDemoTest, AnUpToDateBuildSaysOneLineThenRunsKelp)
{
    ScratchFolder folder;
    const std::string script = folder / "input.txt";
    WriteBytes(script, {'k', 'e', 'y', ' ', 'E', 's', 'c', '\n'});
    const std::string build = KELP_BINARY_DIR;
    const ProgramRun run = RunProgram({RUN_DEMO}, 0,
                                      {{"KELP_BUILD_DIR", build}, {"KELP_VIDEO", "headless"}, {"KELP_INPUT", script}});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string building = "Building kelp in " + build + "/ (the build's messages: " + build + "/run-demo.log)\n";
    EXPECT_EQ(run.out.substr(0, run.out.find("Kelp v1.00b3")), building);
    EXPECT_NE(run.out.find("Kelp v1.00b3 - SNES Graphics Editor\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

TEST(RunDemoTest, AFailedBuildShowsItsMessagesInFull)
{
    ScratchFolder build;
    const ProgramRun run = RunProgram(
        {RUN_DEMO}, 0, {{"KELP_BUILD_DIR", build.Path().string()}, {"KELP_CMAKE_FLAGS", "-DCMAKE_CXX_COMPILER=/no/such/c++"}});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Building kelp in " + build.Path().string() + "/ (the build's messages: " +
                           build.Path().string() + "/run-demo.log)\n");
    EXPECT_NE(run.err.find("/no/such/c++"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("CMake Error"), std::string::npos) << run.err;
    const std::string last = "The build failed; its messages are above.\n";
    EXPECT_EQ(run.err.substr(run.err.size() - std::min(run.err.size(), last.size())), last) << run.err;
}

}  // namespace
