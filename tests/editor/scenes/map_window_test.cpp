// The map view in a real window under a private Xvfb: the tiles at 2800 in
// 4BPP, M, the map's offset and size typed into the dialog, a click on a
// cell, sent with xdotool; the window then shows exactly what the headless
// back end shows for the same input (whose frames the headless test checks
// against the model).
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/dialogs/dialog_model.h"
#include "editor/kelp_script.h"
#include "editor/scenes/scene_fixtures.h"
#include "editor/scenes/scene_window_fixture.h"
#include "support/xvfb_session.h"

namespace {

using namespace xvfb_session;

class MapWindowTest : public SceneWindowFixture {};

TEST_F(MapWindowTest, MapAndPickAsHeadless)
{
    ScratchFolder folder;
    const std::string rom = folder / "game.sfc";
    std::filesystem::copy_file(SceneFixture("roms/m1_bg1.sfc"), rom);
    Child kelp;
    ASSERT_TRUE(kelp.Start(KELP, {"kelp", rom}, {"KELP_VIDEO=sdl", "KELP_SCALE=1", "DISPLAY=" + xvfb_.Display()}));
    const std::string window = xvfb_.FindVisibleWindow("^Kelp - game\\.sfc$", 20);
    ASSERT_FALSE(window.empty()) << "no window";
    ASSERT_TRUE(FocusWindow(xvfb_, window)) << "the window did not get the focus";

    Tap("3");
    ClickAt(window, 3, 195);
    ClickAt(window, 150, 103);
    Type("2800");
    Tap("Return");
    Tap("m");
    ClickAt(window, 150, 88);
    Type("800");
    ClickAt(window, 166, 108);
    for (int i = 0; i < 5; ++i)
        Tap("BackSpace");
    Type("64x32");
    ClickAt(window, 232, 129);
    ClickAt(window, 44, 28);
    xvfb_.Run("xdotool mousemove --window " + window + " 300 100");
    Screenshot shot;
    ASSERT_TRUE(SteadyShot(xvfb_, window, &shot)) << "the picture did not settle";

    const ScriptedRun headless =
        RunScriptOn(rom, {"key 3", "click 3 195", "wait 2", "click 150 103", "type 2800", "key Enter", "wait 2",
                          "key M", "wait 3", "click 150 88", "type 800", "click 166 108", "key Backspace",
                          "key Backspace", "key Backspace", "key Backspace", "key Backspace", "type 64x32",
                          "click 232 129", "wait 3", "click 44 28", "wait 2", "move 300 100", "wait 2", "shot map",
                          "key Esc", "wait 3", "key Esc"});
    ASSERT_EQ(headless.run.status, 0) << headless.run.err;
    const PngFile& expected = headless.Shot("map");
    ASSERT_TRUE(WindowShowsShot(shot, expected));
    // M leaves the map view, Esc then ends kelp: nothing was changed.
    Tap("m");
    Tap("Escape");
    EXPECT_EQ(kelp.ReadLine(10), "Kelp v1.00b3 - SNES Graphics Editor");
    EXPECT_EQ(kelp.Wait(10), 0);
}

}  // namespace
