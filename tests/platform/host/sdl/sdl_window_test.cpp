// The real window under a private Xvfb. The test starts this same binary as
// a small program (KELP_WINDOW_PROGRAM set, see RunWindowProgram) that sets
// mode 13h through the library, loads a palette, draws a pattern fine enough
// that every picture pixel differs from its neighbours, shows it and writes
// the headless PNG of that frame. The test then compares a screenshot of the
// window, scaled back, with the PNG; resizes the window and checks that the
// picture stays centred at its aspect ratio; switches the program to text
// mode and checks that the window hides; and ends it with a close request.
// The window's title follows the program's host-neutral title call, from
// the moment the window shows.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "gfx/display/graphics_mode.h"
#include "gfx/display/image.h"
#include "gfx/io/palette.h"
#include "platform/host/headless/display_png.h"
#include "platform/host/host.h"
#include "platform/host/host_title.h"
#include "platform/host/png_file.h"
#include "platform/host/sdl/sdl_video.h"
#include "support/program_run.h"
#include "support/xvfb_session.h"

namespace {

namespace fs = std::filesystem;
using namespace xvfb_session;

constexpr const char* PROGRAM_NAME = "kelp-window-check";
constexpr int SCALE = 2;

// ---- The program under test ------------------------------------------------

uint8_t PatternPixel(int x, int y)
{
    return static_cast<uint8_t>((x * 5) ^ (y * 3) ^ ((x + y) & 1) * 0x80);
}

// Reads a command from stdin without waiting: "text" leaves graphics mode,
// "map X Y" answers where window point (X, Y) lies in the picture, "title
// TEXT" sets the host's title ("title" alone takes it away).
std::string PollCommand()
{
    static std::string pending;
    char chunk[64];
    ssize_t got;
    while ((got = read(0, chunk, sizeof chunk)) > 0)
        pending.append(chunk, static_cast<size_t>(got));
    size_t newline = pending.find('\n');
    if (newline == std::string::npos)
        return "";
    std::string command = pending.substr(0, newline);
    pending.erase(0, newline + 1);
    return command;
}

int RunWindowProgram()
{
    const char* pngPath = std::getenv("KELP_WINDOW_PNG");
    if (const char* title = std::getenv("KELP_WINDOW_TITLE"))
        SetHostTitle(title);
    SetGraphicsMode(DRIVER_VGA, 320, 200, 8);
    if (!GraphicsActive)
        return 2;
    Palette palette;
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3),
                      0};
    SetPalette(palette);
    ClearScreen();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            Screen->pixels[y * 320 + x] = PatternPixel(x, y);
    UpdateScreen();
    if (!pngPath || WriteDisplayPng(pngPath) != 0)
        return 3;
    std::printf("ready\n");
    std::fflush(stdout);
    fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
    auto deadline = Clock::now() + std::chrono::seconds(120);
    while (!HostCloseRequested() && Clock::now() < deadline) {
        WaitRetrace();
        std::string command = PollCommand();
        int wx = 0, wy = 0;
        if (command == "text") {
            CloseGraphicsMode();
            std::printf("text\n");
        } else if (command == "title" || command.rfind("title ", 0) == 0) {
            SetHostTitle(command.size() > 6 ? command.c_str() + 6 : nullptr);
            std::printf("titled\n");
        } else if (std::sscanf(command.c_str(), "map %d %d", &wx, &wy) == 2) {
            int px = -1, py = -1;
            bool inside = SdlWindowToPicture(wx, wy, &px, &py);
            std::printf("%d %d %s\n", px, py, inside ? "inside" : "outside");
        }
        std::fflush(stdout);
    }
    CloseGraphicsMode();
    return HostCloseRequested() ? 0 : 4;
}

// ---- The test ---------------------------------------------------------------

// The environment of the program under test beyond this process's (which
// brings, under the sanitizers, the leak checker's suppressions of the
// system's libraries).
std::vector<std::string> ProgramEnvironment(std::vector<std::string> env)
{
    env.push_back("KELP_WINDOW_PROGRAM=1");
    return env;
}

// Writes a screenshot beside the test's output so a person can look at it.
void KeepActual(const Screenshot& shot, const char* name)
{
    std::string path = std::string(KELP_BINARY_DIR) + "/" + name + "-ACTUAL.png";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(shot.width);
    image.height = static_cast<png_uint_32>(shot.height);
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> opaque = shot.pixels;
    for (uint32_t& pixel : opaque)
        pixel |= 0xFF000000;
    png_image_write_to_file(&image, path.c_str(), 0, opaque.data(), 0, nullptr);
    std::fprintf(stderr, "the window's picture is in %s\n", path.c_str());
}

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!OnPath("Xvfb"))
            GTEST_SKIP() << "Xvfb is not installed, so the real window cannot be tested";
        std::string why;
        ASSERT_TRUE(xvfb_.Start("1280x1024x24", &why)) << why;
    }

    std::string PngPath() const { return folder_ / "frame.png"; }

    bool StartProgram()
    {
        return program_.Start("/proc/self/exe", {PROGRAM_NAME},
                              ProgramEnvironment({"KELP_VIDEO=sdl", "KELP_SCALE=" + std::to_string(SCALE),
                                                  "DISPLAY=" + xvfb_.Display(), "KELP_WINDOW_PNG=" + PngPath()}));
    }

    bool Shoot(const std::string& window, Screenshot* shot)
    {
        return ParseXwd(xvfb_.Run("xwd -silent -id " + window), shot);
    }

    // Waits until the window shows a picture of `width` x `height` whose pixel
    // at (x, y) is `color` (the picture is drawn asynchronously).
    bool ShootWhen(const std::string& window, int width, int height, int x, int y, uint32_t color,
                   Screenshot* shot)
    {
        auto deadline = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < deadline) {
            if (Shoot(window, shot) && shot->width == width && shot->height == height && shot->At(x, y) == color)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Counts picture pixels whose SCALE x SCALE block in the screenshot,
    // from (left, top), does not show the PNG's colour throughout.
    static int Mismatches(const Screenshot& shot, const PngFile& png, int left, int top)
    {
        int wrong = 0;
        for (uint32_t y = 0; y < png.height; ++y)
            for (uint32_t x = 0; x < png.width; ++x)
                for (int dy = 0; dy < SCALE; ++dy)
                    for (int dx = 0; dx < SCALE; ++dx)
                        if (shot.At(left + int(x) * SCALE + dx, top + int(y) * SCALE + dy) != png.Rgb(x, y)) {
                            ++wrong;
                            dy = dx = SCALE;
                        }
        return wrong;
    }

    Xvfb xvfb_;
    Child program_;
    ScratchFolder folder_;
};

TEST_F(SdlWindowTest, TheWindowShowsTheFrameTheHeadlessPngShows)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_EQ(program_.ReadLine(30), "ready") << "the program did not get its frame up";
    PngFile png;
    ASSERT_TRUE(ReadPngFile(PngPath().c_str(), &png));
    ASSERT_EQ(png.width, 320u);
    std::string window = xvfb_.FindVisibleWindow(std::string("^") + PROGRAM_NAME + "$", 10);
    ASSERT_NE(window, "") << "no visible window named " << PROGRAM_NAME;

    // At its own size: the picture scaled by KELP_SCALE, every pixel crisp.
    Screenshot shot;
    ASSERT_TRUE(ShootWhen(window, 320 * SCALE, 200 * SCALE, 0, 0, png.Rgb(0, 0), &shot));
    int wrong = Mismatches(shot, png, 0, 0);
    if (wrong)
        KeepActual(shot, "sdl_window");
    EXPECT_EQ(wrong, 0) << "picture pixels that differ from the headless PNG";

    // Wider than the picture: black bars left and right, the picture centred.
    xvfb_.Run("xdotool windowsize " + window + " 900 400");
    const int left = (900 - 640) / 2;
    ASSERT_TRUE(ShootWhen(window, 900, 400, left, 0, png.Rgb(0, 0), &shot)) << "no redraw after the resize";
    wrong = Mismatches(shot, png, left, 0);
    for (int y = 0; y < 400; y += 7)
        for (int x : {0, left - 1, left + 640, 899})
            if (shot.At(x, y) != 0)
                ++wrong;
    if (wrong)
        KeepActual(shot, "sdl_window_resized");
    EXPECT_EQ(wrong, 0) << "pixels off the centred picture or its black bars";

    // Window points map into the centred picture, clamped on the bars.
    const struct {
        int wx, wy;
        const char* answer;
    } points[] = {
        {left, 0, "0 0 inside"},
        {left + 1, 1, "0 0 inside"},
        {left + 2, 3, "1 1 inside"},
        {left + 639, 399, "319 199 inside"},
        {left - 1, 10, "0 5 outside"},
        {0, 0, "0 0 outside"},
        {left + 640, 200, "319 100 outside"},
        {899, 399, "319 199 outside"},
    };
    for (const auto& p : points) {
        program_.Send("map " + std::to_string(p.wx) + " " + std::to_string(p.wy) + "\n");
        EXPECT_EQ(program_.ReadLine(10), p.answer) << "window point " << p.wx << "," << p.wy;
    }

    // Text mode hides the window.
    program_.Send("text\n");
    ASSERT_EQ(program_.ReadLine(10), "text");
    bool hidden = false;
    for (int i = 0; i < 100 && !hidden; ++i) {
        hidden = xvfb_.Run("xwininfo -id " + window).find("IsUnMapped") != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(hidden) << "the window stays up in text mode";

    // A close request (SDL turns the termination signal into one, as it does
    // the close box) ends the program cleanly.
    program_.Signal(SIGTERM);
    EXPECT_EQ(program_.Wait(10), 0);
}

// A title set before the window opens is the one it shows up with; later
// ones replace it (UTF-8 as the window system takes it); without one the
// window is named after the program.
TEST_F(SdlWindowTest, TheWindowShowsTheProgramsTitle)
{
    ASSERT_TRUE(program_.Start("/proc/self/exe", {PROGRAM_NAME},
                               ProgramEnvironment({"KELP_VIDEO=sdl", "DISPLAY=" + xvfb_.Display(),
                                                                   "KELP_WINDOW_PNG=" + PngPath(),
                                                                   "KELP_WINDOW_TITLE=Kelp - first.smc"})));
    ASSERT_EQ(program_.ReadLine(30), "ready");
    const std::string window = xvfb_.FindVisibleWindow("^Kelp - first\\.smc$", 10);
    ASSERT_NE(window, "") << "the window did not show with its title";
    const struct {
        const char* command;
        const char* shown;
    } titles[] = {
        {"title Kelp - \xC3\xA9t\xC3\xA9.smc *", "Kelp - \xC3\xA9t\xC3\xA9.smc *"},
        {"title", PROGRAM_NAME},
        {"title Kelp - first.smc", "Kelp - first.smc"},
    };
    for (const auto& t : titles) {
        program_.Send(std::string(t.command) + "\n");
        ASSERT_EQ(program_.ReadLine(10), "titled");
        EXPECT_EQ(xvfb_.TitleOnceItIs(window, t.shown), t.shown);
    }
    program_.Signal(SIGTERM);
    EXPECT_EQ(program_.Wait(10), 0);
}

// The X server going away (the session ends, a forwarded connection drops)
// ends the program with a word, instead of leaving it waiting for ever for
// the server's answer while it closes the window.
TEST_F(SdlWindowTest, LosingTheDisplayEndsTheProgramWithAWord)
{
    std::string log = folder_ / "stderr.txt";
    ASSERT_TRUE(program_.Start("/proc/self/exe", {PROGRAM_NAME},
                               ProgramEnvironment({"KELP_VIDEO=sdl", "DISPLAY=" + xvfb_.Display(),
                                                   "KELP_WINDOW_PNG=" + PngPath()}),
                               log));
    ASSERT_EQ(program_.ReadLine(20), "ready");
    ASSERT_FALSE(xvfb_.FindVisibleWindow(std::string("^") + PROGRAM_NAME + "$", 10).empty());
    xvfb_.Stop();
    EXPECT_EQ(program_.Wait(20), 1);
    std::string said = ReadText(log);
    EXPECT_NE(said.find("The connection to the display was lost."), std::string::npos) << said;
}

TEST(SdlWindow, WithoutADisplayTheProgramSaysHowToRunHeadless)
{
    ScratchFolder scratch;
    const fs::path& folder = scratch.Path();
    std::string log = scratch / "stderr.txt";
    Child program;
    ASSERT_TRUE(program.Start("/proc/self/exe", {PROGRAM_NAME},
                              ProgramEnvironment({"KELP_VIDEO=sdl", "DISPLAY=:none",
                                                  "KELP_WINDOW_PNG=" + (folder / "frame.png").string()}),
                              log));
    EXPECT_EQ(program.Wait(30), 1);
    std::string said = ReadText(log);
    EXPECT_NE(said.find("Cannot open the sdl display"), std::string::npos) << said;
    EXPECT_NE(said.find("KELP_VIDEO=headless"), std::string::npos) << said;
}

}  // namespace

int main(int argc, char** argv)
{
    if (std::getenv("KELP_WINDOW_PROGRAM"))
        return RunWindowProgram();
    // A program that ended early must fail its test, not kill the runner.
    signal(SIGPIPE, SIG_IGN);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
