// kelp without a ROM name under a private Xvfb. Started with no terminal, its
// window shows the ROM selector, exactly as the headless picture shows it
// after the same keys; Enter on a ROM shows the editor in the same window;
// closing the window in the selector ends kelp. Started on a terminal, the
// selector runs there and no window opens until a ROM is chosen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "editor/kelp_script.h"
#include "platform/host/text_picture_model.h"
#include "support/terminal_session.h"
#include "support/window_close.h"
#include "support/xvfb_session.h"

namespace {

namespace fs = std::filesystem;
using namespace xvfb_session;

class SdlTextModeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool", "xwd"})
            if (!OnPath(tool))
                GTEST_SKIP() << tool << " is not installed";
        std::string why;
        ASSERT_TRUE(xvfb_.Start("1024x768x24", &why)) << why;
        fs::create_directory(folder_ / "SUB");
        WriteBytes(folder_ / "a.smc", RandomRom(0x4000, 181));
        WriteBytes(folder_ / "game.sfc", RandomRom(0x8000, 182));
    }

    // Starts kelp without a ROM name in the test's folder, standard input a
    // pipe: no terminal.
    bool StartKelp(Child* kelp, const std::string& stderrPath = "")
    {
        const std::string command = "cd '" + folder_.Path().string() + "' && exec '" + KELP + "'";
        return kelp->Start("/bin/sh", {"sh", "-c", command}, Environment(), stderrPath);
    }

    std::vector<std::string> Environment() const
    {
        return {"KELP_VIDEO=sdl", "KELP_SCALE=1", "DISPLAY=" + xvfb_.Display()};
    }

    // The headless picture of the selector after `keys` (script lines).
    PngFile HeadlessPicture(const std::vector<std::string>& keys)
    {
        ScratchFolder scratch;
        std::ofstream script(scratch / "input.txt");
        for (const std::string& key : keys)
            script << key << "\n";
        script << "wait 1\nshot " << (scratch / "same.png") << "\nkey Esc\n";
        script.close();
        KelpRun run = RunProgram({KELP}, 0, {{"KELP_VIDEO", "headless"}, {"KELP_INPUT", scratch / "input.txt"}},
                                 false, folder_.Path().string());
        EXPECT_EQ(run.status, 1) << run.err;
        PngFile png;
        EXPECT_TRUE(ReadPngFile((scratch / "same.png").c_str(), &png)) << "no headless picture";
        return png;
    }

    Xvfb xvfb_;
    ScratchFolder folder_;
};

TEST_F(SdlTextModeTest, TheWindowShowsTheSelectorAndThenTheEditor)
{
    Child kelp;
    ASSERT_TRUE(StartKelp(&kelp));
    const std::string window = xvfb_.FindVisibleWindow("^Kelp$", 20);
    ASSERT_FALSE(window.empty()) << "no window titled Kelp";
    ASSERT_TRUE(FocusWindow(xvfb_, window)) << "the window did not get the focus";
    for (int i = 0; i < 4; ++i)
        xvfb_.Run("xdotool key Down");
    Screenshot shot;
    ASSERT_TRUE(SteadyShot(xvfb_, window, &shot)) << "the picture did not settle";

    const PngFile expected = HeadlessPicture({"key Down", "key Down", "key Down", "key Down"});
    ASSERT_EQ(shot.width, int(expected.width));
    ASSERT_EQ(shot.height, int(expected.height));
    ASSERT_EQ(shot.width, 640);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.At(x, y) != expected.Rgb(uint32_t(x), uint32_t(y))) {
                const std::string name = CurrentTestName();
                text_picture_model::WriteRgbPng(name + "-ACTUAL.png", shot.width, shot.height,
                                                [&](int px, int py) { return shot.At(px, py); });
                text_picture_model::WriteRgbPng(name + "-EXPECTED.png", shot.width, shot.height, [&](int px, int py) {
                    return expected.Rgb(uint32_t(px), uint32_t(py));
                });
                FAIL() << "pixel (" << x << ", " << y << ") is " << std::hex << shot.At(x, y) << ", expected "
                       << expected.Rgb(uint32_t(x), uint32_t(y)) << "; pictures in "
                       << fs::current_path() / (name + "-ACTUAL.png");
            }

    // The fourth row down is game.sfc: the same window shows it in the
    // editor, titled with its name.
    xvfb_.Run("xdotool key Return");
    const std::string editor = xvfb_.FindVisibleWindow("^Kelp - game\\.sfc$", 20);
    EXPECT_EQ(editor, window);
    ASSERT_TRUE(SteadyShot(xvfb_, window, &shot));
    EXPECT_EQ(shot.width, 320);
    EXPECT_EQ(shot.height, 200);
    xvfb_.Run("xdotool key Escape");
    EXPECT_EQ(kelp.ReadLine(10), "Kelp v1.00b3 - SNES Graphics Editor");
    EXPECT_EQ(kelp.Wait(10), 0);
}

TEST_F(SdlTextModeTest, ClosingTheWindowInTheSelectorEndsKelp)
{
    ScratchFolder logs;
    Child kelp;
    ASSERT_TRUE(StartKelp(&kelp, logs / "stderr.txt"));
    const std::string window = xvfb_.FindVisibleWindow("^Kelp$", 20);
    ASSERT_FALSE(window.empty()) << "no window titled Kelp";
    ASSERT_TRUE(AskWindowToClose(xvfb_.Display(), window)) << "the close request could not be sent";
    EXPECT_EQ(kelp.Wait(20), 1);
    EXPECT_EQ(ReadText(logs / "stderr.txt"), "");
}

TEST_F(SdlTextModeTest, OnATerminalNoWindowOpensBeforeARomIsChosen)
{
    TerminalOptions options;
    options.directory = folder_.Path().string();
    options.environment = {{"KELP_VIDEO", "sdl"}, {"KELP_SCALE", "1"}, {"DISPLAY", xvfb_.Display()}};
    TerminalSession kelp({KELP}, options);
    ASSERT_TRUE(kelp.WaitForRow(6, "   game.sfc" + std::string(58, ' ') + "|")) << kelp.Screen().Text();
    // Not even a hidden window: the picture's back end has not started.
    EXPECT_EQ(xvfb_.Run("xdotool search --name '[Kk]elp'"), "") << "a window opened";
    kelp.Send(terminal_keys::DOWN + terminal_keys::DOWN + terminal_keys::DOWN + terminal_keys::DOWN);
    ASSERT_TRUE(kelp.WaitFor([](const TerminalScreen& s) { return s.At(6, 3).background == 1; }))
        << kelp.Screen().Text();
    kelp.Send(terminal_keys::ENTER);
    const std::string window = xvfb_.FindVisibleWindow("^Kelp - game\\.sfc$", 20);
    ASSERT_FALSE(window.empty()) << "no editor window; kelp ended with " << kelp.Finish() << " and wrote:\n"
                                 << kelp.Output();
    ASSERT_TRUE(FocusWindow(xvfb_, window));
    xvfb_.Run("xdotool key Escape");
    EXPECT_EQ(kelp.Finish(), 0) << kelp.Screen().Text();
}

}  // namespace
