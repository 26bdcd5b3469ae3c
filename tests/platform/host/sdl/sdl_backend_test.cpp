// The SDL back end's start as a user meets it, through the built kelp: with
// no window system to answer, the user reads kelp's own words and nothing of
// what SDL and the window systems' client libraries say for themselves,
// unless KELP_DEBUG=1 asks for that too.
#include <gtest/gtest.h>

#include <string>

#include "editor/kelp_run.h"

namespace {

const std::string DEMO_ROM = KELP_BINARY_DIR "/demo/demo.smc";

const std::string OWN_WORDS =
    "Cannot open the sdl display: no window system answered (DISPLAY is not set)\n"
    "Set KELP_VIDEO=headless to run without a window.\n";

// kelp in a session without a window system: no DISPLAY, and no runtime
// folder, of which a Wayland client complains first.
KelpRun RunWithoutWindowSystem(const Environment& environment)
{
    Environment all = {{"KELP_VIDEO", "sdl"}};
    all.insert(all.end(), environment.begin(), environment.end());
    return RunProgram({"env", "-u", "DISPLAY", "-u", "XDG_RUNTIME_DIR", "-u", "WAYLAND_DISPLAY", KELP, DEMO_ROM}, 0,
                      all);
}

TEST(SdlBackendTest, WithoutAWindowSystemKelpSpeaksAlone)
{
    KelpRun quiet = RunWithoutWindowSystem({});
    EXPECT_EQ(quiet.status, 1);
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.err, OWN_WORDS);

    // Asked for, the libraries' messages come first, then kelp's own.
    KelpRun told = RunWithoutWindowSystem({{"KELP_DEBUG", "1"}});
    EXPECT_EQ(told.status, 1);
    ASSERT_GE(told.err.size(), OWN_WORDS.size());
    EXPECT_EQ(told.err.substr(told.err.size() - OWN_WORDS.size()), OWN_WORDS);
}

}  // namespace
