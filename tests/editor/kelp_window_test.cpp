// kelp in a real window under a private Xvfb: it opens the demo ROM, takes
// keys and a click sent with xdotool, and its window shows exactly the
// picture the headless back end gives for the same input. Esc then ends it
// with the banner.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "editor/view/view_script.h"
#include "kelp_script.h"
#include "support/xvfb_session.h"

namespace {

using namespace xvfb_session;

const std::string DEMO_ROM = KELP_BINARY_DIR "/demo/demo.smc";

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class KelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool", "xwd"})
            if (!OnPath(tool))
                GTEST_SKIP() << tool << " is not installed";
        ASSERT_TRUE(std::filesystem::exists(DEMO_ROM)) << "build the demo_rom target";
        std::string why;
        ASSERT_TRUE(xvfb_.Start("640x480x24", &why)) << why;
    }

    // Holds the key for several frames, so that the polled key table sees
    // it, then lets it go.
    void Tap(const std::string& keysym)
    {
        xvfb_.Run("xdotool keydown " + keysym);
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        xvfb_.Run("xdotool keyup " + keysym);
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
    }

    Xvfb xvfb_;
};

TEST_F(KelpWindowTest, WindowShowsWhatTheHeadlessBackEndShows)
{
    ScratchFolder folder;
    const std::string rom = folder / "demo.smc";
    std::filesystem::copy_file(DEMO_ROM, rom);
    // Under the sanitizers the leak checker's suppressions of the system's
    // libraries come with the test's environment.
    Child kelp;
    ASSERT_TRUE(kelp.Start(KELP, {"kelp", rom},
                           {"KELP_VIDEO=sdl", "KELP_SCALE=1", "DISPLAY=" + xvfb_.Display()}));
    const std::string window = xvfb_.FindVisibleWindow("^Kelp - demo\\.smc$", 20);
    ASSERT_FALSE(window.empty()) << "no window";
    ASSERT_TRUE(FocusWindow(xvfb_, window)) << "the window did not get the focus";

    // Keys whose effect does not depend on how long they are held.
    for (const char* keysym : {"4", "bracketright", "equal", "apostrophe", "comma"})
        Tap(keysym);
    xvfb_.Run("xdotool mousemove --window " + window + " 20 30 click 1");
    Screenshot shot;
    ASSERT_TRUE(SteadyShot(xvfb_, window, &shot)) << "the picture did not settle";

    ScriptedRun headless = RunScript(ReadBytes(DEMO_ROM), {"key 4", "key ]", "wait 1", "key =", "key '", "wait 1",
                                                           "key ,", "click 20 30", "wait 3", "shot same", "key Esc"});
    ASSERT_EQ(headless.run.status, 0) << headless.run.err;
    const PngFile& expected = headless.Shot("same");
    ASSERT_TRUE(WindowShowsShot(shot, expected));

    Tap("Escape");
    EXPECT_EQ(kelp.ReadLine(10), "Kelp v1.00b3 - SNES Graphics Editor");
    EXPECT_EQ(kelp.Wait(10), 0);
}

// A click whose press and release come within one frame, as xdotool's and
// a touchpad's tap do, paints the cell of the edit grid it lands on: the
// release waits until kelp has seen the button held. The grid starts at
// colour 0; after a click on palette cell 1 the left button paints 1.
TEST_F(KelpWindowTest, AClickFasterThanAFramePaintsTheGrid)
{
    ScratchFolder folder;
    const std::string rom = folder / "demo.smc";
    std::filesystem::copy_file(DEMO_ROM, rom);
    Child kelp;
    ASSERT_TRUE(kelp.Start(KELP, {"kelp", rom}, {"KELP_VIDEO=sdl", "KELP_SCALE=1", "DISPLAY=" + xvfb_.Display()}));
    const std::string window = xvfb_.FindVisibleWindow("^Kelp - demo\\.smc$", 20);
    ASSERT_FALSE(window.empty()) << "no window";
    const auto click = [&](Point at) {
        xvfb_.Run("xdotool mousemove --window " + window + " " + std::to_string(at.x) + " " + std::to_string(at.y) +
                  " click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    };
    click(PaletteCell(1));
    const Point cells[] = {GridCell(0, 0), GridCell(3, 1), GridCell(7, 4), GridCell(5, 7)};
    for (Point cell : cells)
        click(cell);
    xvfb_.Run("xdotool mousemove --window " + window + " 100 100");
    Screenshot shot;
    ASSERT_TRUE(SteadyShot(xvfb_, window, &shot)) << "the picture did not settle";
    const uint32_t painted = shot.At(PaletteCell(1).x, PaletteCell(1).y);
    ASSERT_NE(painted, shot.At(GridCell(1, 0).x, GridCell(1, 0).y)) << "colour 1 is the grid's own";
    int seen = 0;
    for (Point cell : cells)
        seen += shot.At(cell.x, cell.y) == painted;
    EXPECT_EQ(seen, 4) << "of the four clicked cells, " << seen << " were painted";
    kelp.Stop();
}

}  // namespace
