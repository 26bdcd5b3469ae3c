// kelp's window title under a private Xvfb, read back with xdotool: "Kelp -
// demo.smc" from the moment the window shows, "Kelp - demo.smc *" once an
// EDIT (or a palette change) has changed what the files hold, and back
// without the star once Save has written it (or Ctrl+Z taken it back); Esc
// then ends kelp at once. With the edit unsaved, the real window's close
// request asks first, and a second one ends kelp. A name beyond ASCII is
// the title in UTF-8.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "editor/kelp_script.h"
#include "editor/editing/edit_script.h"
#include "support/xvfb_session.h"

namespace {

using namespace xvfb_session;

const std::string DEMO_ROM = KELP_BINARY_DIR "/demo/demo.smc";

class WindowTitleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool"})
            if (!OnPath(tool))
                GTEST_SKIP() << tool << " is not installed";
        ASSERT_TRUE(std::filesystem::exists(DEMO_ROM)) << "build the demo_rom target";
        std::string why;
        ASSERT_TRUE(xvfb_.Start("640x480x24", &why)) << why;
    }

    void Click(const std::string& window, Point at)
    {
        xvfb_.Run("xdotool mousemove --window " + window + " " + std::to_string(at.x) + " " + std::to_string(at.y) +
                  " click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }

    // The left button held long enough for the polled view to paint.
    void Paint(const std::string& window, Point at)
    {
        xvfb_.Run("xdotool mousemove --window " + window + " " + std::to_string(at.x) + " " + std::to_string(at.y) +
                  " mousedown 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        xvfb_.Run("xdotool mouseup 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }

    // kelp on a copy of the demo ROM in `folder`, its window found by the
    // title it shows up with.
    bool StartKelp(const ScratchFolder& folder, Child* kelp, std::string* window)
    {
        const std::string rom = folder / "demo.smc";
        std::filesystem::copy_file(DEMO_ROM, rom);
        // Under the leak checker, SDL's D-Bus library keeps a block to the
        // end that is not ours.
        const std::string suppressions = folder / "leaks.supp";
        std::ofstream(suppressions) << "leak:libdbus-1.so\n";
        if (!kelp->Start(KELP, {"kelp", rom},
                         {"KELP_VIDEO=sdl", "KELP_SCALE=1", "DISPLAY=" + xvfb_.Display(),
                          "LSAN_OPTIONS=suppressions=" + suppressions + ":print_suppressions=0"}))
            return false;
        *window = xvfb_.FindVisibleWindow("^Kelp - demo\\.smc$", 20);
        return !window->empty();
    }

    // Paints the first pixel of the 1BPP tile at the top left the other
    // colour and stores it with EDIT; `rom` becomes the ROM as edited.
    void EditFirstTile(const std::string& window, std::vector<uint8_t>& rom)
    {
        ViewModel view;
        std::array<uint8_t, 256> tile = DecodeShownTile(view, rom, 0, 0);
        tile[0] ^= 1;
        Click(window, TileCell(0, 0));
        Click(window, PaletteCell(tile[0]));
        Paint(window, GridCell(0, 0));
        Click(window, EDIT_BUTTON);
        StoreShownTile(view, rom, 0, 0, tile);
    }

    Xvfb xvfb_;
};

TEST_F(WindowTitleTest, TheTitleNamesTheRomAndMarksUnsavedChanges)
{
    ScratchFolder folder;
    Child kelp;
    std::string window;
    ASSERT_TRUE(StartKelp(folder, &kelp, &window)) << "no window came up named after the ROM";
    const std::string rom = folder / "demo.smc";
    std::vector<uint8_t> edited = ReadBytes(rom);
    EditFirstTile(window, edited);
    EXPECT_EQ(xvfb_.TitleOnceItIs(window, "Kelp - demo.smc *"), "Kelp - demo.smc *");

    Click(window, MenuCell(1));
    Click(window, YES_BUTTON);
    EXPECT_EQ(xvfb_.TitleOnceItIs(window, "Kelp - demo.smc"), "Kelp - demo.smc");
    EXPECT_TRUE(ReadBytes(rom) == edited) << "Save did not write the edited tile";

    // Saved: Esc ends at once.
    ASSERT_TRUE(FocusWindow(xvfb_, window)) << "the window did not get the focus";
    xvfb_.Run("xdotool keydown Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    xvfb_.Run("xdotool keyup Escape");
    EXPECT_EQ(kelp.ReadLine(10), "Kelp v1.00b3 - SNES Graphics Editor");
    EXPECT_EQ(kelp.Wait(10), 0);
}

// A palette change marks the title too (Mod Pal's red level one up), until
// Ctrl+Z takes it back.
TEST_F(WindowTitleTest, APaletteChangeMarksTheTitleUntilUndone)
{
    ScratchFolder folder;
    Child kelp;
    std::string window;
    ASSERT_TRUE(StartKelp(folder, &kelp, &window));
    Click(window, MenuCell(3));
    Click(window, {60, 50});  // the red bar's up arrow
    Click(window, {146, 34});  // the editor's close box
    EXPECT_EQ(xvfb_.TitleOnceItIs(window, "Kelp - demo.smc *"), "Kelp - demo.smc *");
    ASSERT_TRUE(FocusWindow(xvfb_, window)) << "the window did not get the focus";
    xvfb_.Run("xdotool keydown ctrl");
    xvfb_.Run("xdotool keydown z");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    xvfb_.Run("xdotool keyup z");
    xvfb_.Run("xdotool keyup ctrl");
    EXPECT_EQ(xvfb_.TitleOnceItIs(window, "Kelp - demo.smc"), "Kelp - demo.smc");
}

// SDL turns the termination signal into the window's close request, as it
// does the close box.
TEST_F(WindowTitleTest, WithAnEditUnsavedTheSecondCloseRequestEndsKelp)
{
    ScratchFolder folder;
    Child kelp;
    std::string window;
    ASSERT_TRUE(StartKelp(folder, &kelp, &window));
    const std::vector<uint8_t> original = ReadBytes(folder / "demo.smc");
    std::vector<uint8_t> edited = original;
    EditFirstTile(window, edited);
    ASSERT_EQ(xvfb_.TitleOnceItIs(window, "Kelp - demo.smc *"), "Kelp - demo.smc *");
    kelp.Signal(SIGTERM);
    EXPECT_EQ(kelp.ReadLine(1.5), "") << "the first close request ended kelp";
    EXPECT_FALSE(xvfb_.FindVisibleWindow("^Kelp - demo\\.smc \\*$", 1).empty()) << "the window is gone";
    kelp.Signal(SIGTERM);
    EXPECT_EQ(kelp.ReadLine(10), "Kelp v1.00b3 - SNES Graphics Editor");
    EXPECT_EQ(kelp.Wait(10), 0);
    EXPECT_TRUE(ReadBytes(folder / "demo.smc") == original);
}

// A ROM whose name is not ASCII names the window in UTF-8, under both of
// the window's names (WM_NAME, which SDL gives as Latin-1, too); a name in
// another encoding shows its stray bytes as U+FFFD, and the file opened is
// the one named all the same.
TEST_F(WindowTitleTest, ANameOutsideAsciiIsTheTitleInUtf8)
{
    if (!OnPath("xprop"))
        GTEST_SKIP() << "xprop is not installed";
    struct Case {
        std::string file;
        std::string title;
    };
    const Case cases[] = {
        {"For\xC3\xAAt \xCE\xA9.smc", "Kelp - For\xC3\xAAt \xCE\xA9.smc"},
        {"caf\xE9.smc", "Kelp - caf\xEF\xBF\xBD.smc"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        const std::string rom = folder / c.file;
        std::filesystem::copy_file(DEMO_ROM, rom);
        Child kelp;
        ASSERT_TRUE(kelp.Start(KELP, {"kelp", rom}, {"KELP_VIDEO=sdl", "KELP_SCALE=1", "DISPLAY=" + xvfb_.Display()}));
        const std::string window = xvfb_.FindVisibleWindow("^Kelp - ", 20);
        ASSERT_FALSE(window.empty()) << "no window for " << c.file;
        EXPECT_EQ(xvfb_.TitleOnceItIs(window, c.title), c.title);
        const std::string names = xvfb_.Run("LC_ALL=C.UTF-8 xprop -id " + window + " WM_NAME _NET_WM_NAME");
        EXPECT_NE(names.find("WM_NAME(UTF8_STRING) = \"" + c.title + "\"\n"), std::string::npos) << names;
        EXPECT_NE(names.find("_NET_WM_NAME(UTF8_STRING) = \"" + c.title + "\"\n"), std::string::npos) << names;
    }
}

}  // namespace
