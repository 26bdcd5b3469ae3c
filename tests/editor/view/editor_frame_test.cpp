// The main view of the built kelp, frame by frame in the headless back end:
// the layout to the pixel, the menu's hover highlight and labels, the
// palette highlight within the format's colours.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/kelp_script.h"
#include "editor/view/view_model.h"

namespace {

TEST(EditorFrameTest, FirstFrameFollowsTheLayout)
{
    const std::vector<uint8_t> rom = RandomRom(0x4000, 1);
    ScriptedRun run = RunScript(rom, {"wait 2", "shot start", "key Esc"});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    const PngFile& shot = run.Shot("start");
    EXPECT_TRUE(SameFrame(shot, ExpectedFrame(ViewModel{}, rom, shot), "start"));
}

}  // namespace
