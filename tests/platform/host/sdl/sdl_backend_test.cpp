// The SDL back end's start and end as a user meets them, through the built
// kelp: with no window system to answer, the user reads kelp's own words and
// nothing of what SDL and the window systems' client libraries say for
// themselves, unless KELP_DEBUG=1 asks for that too; and a window closed on
// request ends kelp cleanly, also under the sanitizers' leak checker.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "editor/kelp_run.h"
#include "support/xvfb_session.h"

namespace {

using namespace xvfb_session;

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

// SDL takes the termination signal as it takes the close box: a request to
// end, which kelp answers as it answers Esc. In a sanitizer build the leak
// checker then runs over a program that had a window open, and must find
// nothing of ours.
TEST(SdlBackendTest, AClosedWindowEndsKelpCleanly)
{
    for (const char* tool : {"Xvfb", "xdotool"})
        if (!OnPath(tool))
            GTEST_SKIP() << tool << " is not installed";
    Xvfb xvfb;
    std::string why;
    ASSERT_TRUE(xvfb.Start("640x480x24", &why)) << why;
    ScratchFolder folder;
    const std::string log = folder / "stderr.txt";
    Child kelp;
    ASSERT_TRUE(kelp.Start(KELP, {"kelp", DEMO_ROM}, {"KELP_VIDEO=sdl", "KELP_SCALE=1", "DISPLAY=" + xvfb.Display()},
                           log));
    ASSERT_NE(xvfb.FindVisibleWindow("^Kelp - demo\\.smc$", 20), "") << "no window";
    kelp.Signal(SIGTERM);
    EXPECT_EQ(kelp.ReadLine(20), "Kelp v1.00b3 - SNES Graphics Editor");
    EXPECT_EQ(kelp.Wait(20), 0);
    EXPECT_EQ(ReadText(log), "");
}

}  // namespace
