// The scene view in a real window under a private Xvfb: S, the state typed
// into the file dialog, a click on a tile and Enter, sent with xdotool; the
// window then shows exactly the main view the headless back end gives for
// the same input (the tile's format, offset, palette and pick).
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/dialogs/dialog_model.h"
#include "editor/kelp_script.h"
#include "editor/scenes/scene_fixtures.h"
#include "editor/scenes/scene_window_fixture.h"
#include "support/in_directory.h"
#include "support/xvfb_session.h"

namespace {

using namespace xvfb_session;

class SceneWindowTest : public SceneWindowFixture {};

TEST_F(SceneWindowTest, ClickAndEnterLandOnTheTileAsHeadless)
{
    ScratchFolder folder;
    const std::string rom = folder / "game.sfc";
    std::filesystem::copy_file(SceneFixture("roms/m1_all_obj.sfc"), rom);
    std::filesystem::copy_file(SceneFixture("snes9x/m1_all_obj.000"), folder / "game.000");
    // The file dialog opens in kelp's working folder.
    InDirectory inFolder(folder.Path());
    Child kelp;
    ASSERT_TRUE(kelp.Start(KELP, {"kelp", rom}, {"KELP_VIDEO=sdl", "KELP_SCALE=1", "DISPLAY=" + xvfb_.Display()}));
    const std::string window = xvfb_.FindVisibleWindow("^Kelp - game\\.sfc$", 20);
    ASSERT_FALSE(window.empty()) << "no window";
    ASSERT_TRUE(FocusWindow(xvfb_, window)) << "the window did not get the focus";

    Tap("s");
    ClickAt(window, 100, 48);
    Type("game.000");
    ClickAt(window, 190, 157);
    ClickAt(window, 200, 100);
    Tap("Return");
    Screenshot shot;
    ASSERT_TRUE(SteadyShot(xvfb_, window, &shot)) << "the picture did not settle";

    ScriptOptions options;
    options.directory = folder.Path();
    const ScriptedRun headless =
        RunScriptOn(rom, {"key S", "wait 2", "click 100 48", "type game.000", "click 190 157", "wait 5",
                          "click 200 100", "wait 2", "key Enter", "wait 5", "shot found", "key Esc", "wait 3",
                          Click(QUIT_YES_BUTTON)},
                    options);
    ASSERT_EQ(headless.run.status, 0) << headless.run.err;
    const PngFile& expected = headless.Shot("found");
    ASSERT_TRUE(WindowShowsShot(shot, expected));
    // The state's colours are unsaved: Esc asks first.
    Tap("Escape");
    ClickAt(window, QUIT_YES_BUTTON.x, QUIT_YES_BUTTON.y);
    EXPECT_EQ(kelp.ReadLine(10), "Kelp v1.00b3 - SNES Graphics Editor");
    EXPECT_EQ(kelp.Wait(10), 0);
}

}  // namespace
