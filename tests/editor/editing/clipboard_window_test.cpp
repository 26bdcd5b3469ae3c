// The desktop's clipboard and the wheel in kelp's real window, under a
// private Xvfb with xclip as the other program: Ctrl+C makes kelp the
// clipboard's owner, and xclip reads its targets, its picture and its text;
// a picture xclip holds comes into the grid with Ctrl+V (EDIT and Ctrl+S
// then save it), text xclip holds is refused with the message the headless
// run shows; a notch of the wheel (button 5) moves the view as the headless
// back end's `wheel 1` does.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "editor/view/view_script.h"
#include "editor/kelp_script.h"
#include "support/xvfb_session.h"

namespace {

using namespace xvfb_session;

class ClipboardWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool", "xwd", "xclip"})
            if (!OnPath(tool))
                GTEST_SKIP() << tool << " is not installed";
        std::string why;
        ASSERT_TRUE(xvfb_.Start("640x480x24", &why)) << why;
    }

    // kelp in its window on the ROM file, the window focused; false when it
    // did not show.
    bool StartKelp(const RomOnDisk& rom)
    {
        if (!kelp_.Start(KELP, {"kelp", rom.path}, {"KELP_VIDEO=sdl", "KELP_SCALE=1", "DISPLAY=" + xvfb_.Display()}))
            return false;
        window_ = xvfb_.FindVisibleWindow("^Kelp - ", 20);
        return !window_.empty() && FocusWindow(xvfb_, window_);
    }

    // Holds the keys for several frames, so that the polled key table sees
    // them, then lets them go, the last first.
    void Keys(const std::vector<std::string>& keysyms)
    {
        for (const std::string& keysym : keysyms)
            xvfb_.Run("xdotool keydown " + keysym);
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        for (auto keysym = keysyms.rbegin(); keysym != keysyms.rend(); ++keysym)
            xvfb_.Run("xdotool keyup " + *keysym);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }

    void ClickAt(Point at, int button = 1)
    {
        xvfb_.Run("xdotool mousemove --window " + window_ + " " + std::to_string(at.x) + " " + std::to_string(at.y) +
                  " click " + std::to_string(button));
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
    }

    // What xclip reads of the clipboard as `target`.
    std::string ReadClipboard(const std::string& target)
    {
        return xvfb_.Run("xclip -selection clipboard -o -t " + target);
    }

    // xclip holds `path` as `target` (it serves from the background until
    // another program takes the clipboard); true once it answers.
    bool HoldInXclip(const std::string& path, const std::string& target)
    {
        xvfb_.Run("xclip -selection clipboard -t " + target + " -i " + path + " >/dev/null");
        for (int i = 0; i < 100; ++i) {
            if (ReadClipboard("TARGETS").find(target) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // The window shows the headless run's shot, pixel for pixel.
    ::testing::AssertionResult ShowsShot(const PngFile& expected)
    {
        Screenshot shot;
        if (!SteadyShot(xvfb_, window_, &shot))
            return ::testing::AssertionFailure() << "the picture did not settle";
        return WindowShowsShot(shot, expected);
    }

    Xvfb xvfb_;
    Child kelp_;
    std::string window_;
};

// Ctrl+C with the 4BPP tile at (3, 2) picked: xclip sees kelp's targets and
// reads the tile as an 8 x 8 indexed PNG and as its 32 bytes. Then xclip
// holds a picture of the grid's size: Ctrl+V, EDIT, Ctrl+S and Yes save it
// into the tile at (6, 1). Then xclip holds text: Ctrl+V says there is no
// picture, as the headless run shows.
TEST_F(ClipboardWindowTest, KelpAndAnotherProgramShareTheClipboard)
{
    const std::vector<uint8_t> original = RandomRom(0x20000, 901);
    const RomOnDisk folder(original);
    const std::string& rom = folder.path;
    ASSERT_TRUE(StartKelp(folder)) << "no window";

    Keys({"3"});
    ClickAt(TileCell(3, 2));
    Keys({"ctrl", "c"});
    const std::string targets = ReadClipboard("TARGETS");
    EXPECT_NE(targets.find("image/png"), std::string::npos) << targets;
    EXPECT_NE(targets.find("UTF8_STRING"), std::string::npos) << targets;
    const std::string copied = ReadClipboard("image/png");
    WriteBytes(folder / "copied.png", std::vector<uint8_t>(copied.begin(), copied.end()));
    PngFile png;
    ASSERT_TRUE(ReadPngFile((folder / "copied.png").c_str(), &png)) << "xclip read no PNG";
    EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_PALETTE);
    ASSERT_EQ(png.width * png.height, 64u);
    ViewModel view;
    view.slot = 3;
    const auto tile = DecodeShownTile(view, original, 3, 2);
    for (uint32_t i = 0; i < 64; ++i)
        EXPECT_EQ(png.bytes[i], tile[(i / 8) * 16 + i % 8]) << "pixel " << i;
    std::string hex;
    for (int i = 0; i < 32; ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, i ? " %02X" : "%02X", original[size_t((2 * 16 + 3) * 32 + i)]);
        hex += pair;
    }
    EXPECT_EQ(ReadClipboard("UTF8_STRING"), hex + "\n");

    TestPicture picture;
    picture.width = picture.height = 8;
    picture.palette = StartUpPngPalette();  // kelp's own: its indexes are the colours
    for (int i = 0; i < 64; ++i)
        picture.samples.push_back(static_cast<uint8_t>(15 - i % 16));
    ASSERT_TRUE(WriteTestPng(folder / "held.png", picture));
    ASSERT_TRUE(HoldInXclip(folder / "held.png", "image/png")) << "xclip did not take the clipboard";
    ClickAt(TileCell(6, 1));
    Keys({"ctrl", "v"});
    ClickAt(EDIT_BUTTON);
    Keys({"ctrl", "s"});
    ClickAt({105, 105});  // Yes
    std::vector<uint8_t> expected = original;
    std::array<uint8_t, 256> pasted{};
    for (int i = 0; i < 64; ++i)
        pasted[size_t((i / 8) * 16 + i % 8)] = static_cast<uint8_t>(15 - i % 16);
    StoreShownTile(view, expected, 6, 1, pasted);
    for (int i = 0; i < 50 && ReadBytes(rom) != expected; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(ReadBytes(rom) == expected) << "the pasted tile was not saved";

    WriteBytes(folder / "held.txt", {'h', 'i', '\n'});
    ASSERT_TRUE(HoldInXclip(folder / "held.txt", "text/plain"));
    Keys({"ctrl", "v"});
    ScriptedRun headless =
        RunScript(expected, {"key 3", Click(TileCell(6, 1)), "move 105 105", "clipboard-put text " + folder / "held.txt",
                             "press LCtrl", "key V", "release LCtrl", "wait 3", "shot refused", "key Esc"});
    EXPECT_TRUE(ShowsShot(headless.Shot("refused")));
    kelp_.Stop();
}

// A notch of the wheel toward the user (X's button 5) moves the view a
// line on, as `wheel 1` does headless; one away (button 4) moves it back.
TEST_F(ClipboardWindowTest, TheWheelMovesTheViewALine)
{
    const std::vector<uint8_t> original = RandomRom(0x20000, 907);
    const RomOnDisk rom(original);
    ASSERT_TRUE(StartKelp(rom)) << "no window";
    Keys({"3"});
    ClickAt({60, 60}, 5);
    ClickAt({60, 60}, 5);
    ClickAt({60, 60}, 4);
    xvfb_.Run("xdotool mousemove --window " + window_ + " 60 60");
    ScriptedRun headless = RunScript(original, {"key 3", "move 60 60", "wheel 1", "wait 2", "shot moved", "key Esc"});
    EXPECT_TRUE(ShowsShot(headless.Shot("moved")));
    kelp_.Stop();
}

}  // namespace
