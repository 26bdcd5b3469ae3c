// vesademo in a real window under a private Xvfb: the window takes the
// mode's own size (times its scale) and shows exactly the picture the
// headless back end gives for that mode, at 8 bits through the DAC and at
// 15, 16, 24 and 32 directly; a key ends it.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/xvfb_session.h"
#include "vesademo_run.h"

namespace {

using namespace xvfb_session;

class VesademoWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool", "xwd"})
            if (!OnPath(tool))
                GTEST_SKIP() << tool << " is not installed";
        std::string why;
        ASSERT_TRUE(xvfb_.Start("1400x1050x24", &why)) << why;
    }

    Xvfb xvfb_;
};

// Picture pixels whose scale x scale block in the shot is not the PNG's
// colour throughout.
int Mismatches(const Screenshot& shot, const PngFile& png, int scale)
{
    int wrong = 0;
    for (uint32_t y = 0; y < png.height; ++y)
        for (uint32_t x = 0; x < png.width; ++x)
            for (int d = 0; d < scale * scale; ++d)
                if (shot.At(int(x) * scale + d % scale, int(y) * scale + d / scale) != png.Rgb(x, y)) {
                    ++wrong;
                    break;
                }
    return wrong;
}

TEST_F(VesademoWindowTest, TheWindowShowsTheModeAtItsOwnSizeAsTheHeadlessPngDoes)
{
    const struct {
        const char* driver;
        const char* mode;
        int width, height;
        const char* kelpScale;  // null: the default for the desktop
        int scale;
    } cases[] = {
        {"5", "800x600x16", 800, 600, nullptr, 1},
        {"3", "640x480x8", 640, 480, "2", 2},
        {"0", "640x480x15", 640, 480, nullptr, 2},  // the largest scale that fits
        {"4", "1024x768x24", 1024, 768, nullptr, 1},
        {"5", "1024x768x32", 1024, 768, "1", 1},
    };
    for (const auto& c : cases) {
        std::string name = std::string(c.driver) + " " + c.mode;
        VesademoRun headless = RunVesademo({c.driver, c.mode});
        ASSERT_EQ(headless.run.status, 0) << name << ": " << headless.run.err;
        const PngFile& expected = headless.Shot("pattern");

        ScratchFolder folder;
        const std::string suppressions = folder / "leaks.supp";
        std::ofstream(suppressions) << "leak:libdbus-1.so\n";
        std::vector<std::string> env = {"KELP_VIDEO=sdl", "DISPLAY=" + xvfb_.Display(),
                                        "LSAN_OPTIONS=suppressions=" + suppressions + ":print_suppressions=0"};
        if (c.kelpScale)
            env.push_back(std::string("KELP_SCALE=") + c.kelpScale);
        else
            env.push_back("KELP_SCALE=");
        Child demo;
        ASSERT_TRUE(demo.Start(VESADEMO, {"vesademo", c.driver, c.mode}, env));
        std::string window = xvfb_.FindVisibleWindow("^vesademo$", 20);
        ASSERT_FALSE(window.empty()) << name << ": no window";
        Screenshot shot;
        ASSERT_TRUE(SteadyShot(xvfb_, window, &shot, c.width * c.scale, c.height * c.scale))
            << name << ": the window did not take the mode's size; it is " << shot.width << "x" << shot.height;
        EXPECT_EQ(Mismatches(shot, expected, c.scale), 0) << name << ": pixels that differ from the headless PNG";

        ASSERT_TRUE(FocusWindow(xvfb_, window)) << name;
        xvfb_.Run("xdotool keydown space");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        xvfb_.Run("xdotool keyup space");
        EXPECT_EQ(demo.Wait(10), 0) << name << ": a key ends it";
    }
}

}  // namespace
