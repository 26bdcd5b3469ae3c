// kelptiles scene on the genuine states of both emulators: the picture it
// writes against each emulator's own picture of the same frame, and the
// picture's make-up (indexed, the colour memory as its palette).
#include "editor/scenes/scene_fixtures.h"
#include "tiles_run.h"

namespace {

class SceneCommandTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SceneCommandTest, PictureMatchesTheEmulatorsOwnAtFiveBits)
{
    for (const SceneShot& shot : SceneShots(GetParam())) {
        SCOPED_TRACE(shot.emulator);
        ScratchFolder folder;
        const std::string out = folder / "scene.png";
        const ProgramRun run = RunTiles({"scene", shot.state, out});
        ASSERT_EQ(run.status, 0) << run.err;
        PngFile actual, expected;
        ASSERT_TRUE(ReadPngFile(out.c_str(), &actual));
        ASSERT_TRUE(ReadPngFile(shot.picture.c_str(), &expected));
        EXPECT_EQ(actual.colorType, PNG_COLOR_TYPE_PALETTE);
        EXPECT_EQ(actual.palette.size(), 256u);
        const ::testing::AssertionResult same = SameAtFiveBits(actual, expected);
        if (!same)
            std::filesystem::copy_file(out, CurrentTestName() + "-" + shot.emulator + "-ACTUAL.png",
                                       std::filesystem::copy_options::overwrite_existing);
        EXPECT_TRUE(same);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneCommandTest, ::testing::ValuesIn(SCENE_NAMES));

}  // namespace
