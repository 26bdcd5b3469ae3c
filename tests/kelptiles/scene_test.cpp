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

namespace {

// Each layer of the scene that has them all, drawn alone over the backdrop,
// is the picture of the scene that has that layer alone (the ROMs set each
// layer up alike).
TEST(SceneLayersTest, EachLayerDrawnAloneIsTheEmulatorsPictureOfItAlone)
{
    struct Case {
        const char* scene;
        const char* layers;
        const char* alone;
    };
    const Case cases[] = {
        {"m1_all_obj", "bg1", "m1_bg1"}, {"m1_all_obj", "BG2", "m1_bg2"}, {"m1_all_obj", "bg3", "m1_bg3"},
        {"m1_all_obj", "obj", "m1_obj"}, {"m3_all", "bg1", "m3_bg1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " --layers " + c.layers);
        ScratchFolder folder;
        const std::string out = folder / "layer.png";
        const ProgramRun run = RunTiles({"scene", SceneFixture(std::string("snes9x/") + c.scene + ".000"), out,
                                         "--layers", c.layers});
        ASSERT_EQ(run.status, 0) << run.err;
        PngFile actual, expected;
        ASSERT_TRUE(ReadPngFile(out.c_str(), &actual));
        ASSERT_TRUE(ReadPngFile(SceneFixture(std::string("mednafen_snes/") + c.alone + ".png").c_str(), &expected));
        EXPECT_TRUE(SameAtFiveBits(actual, expected));
    }
}

// The picture's make-up: every pixel the colour memory's index, the palette
// the colour memory widened, the caption naming what is drawn and what not.
TEST(SceneLayersTest, PaletteIsTheColourMemoryWidened)
{
    ScratchFolder folder;
    const std::string out = folder / "scene.png";
    const ProgramRun run = RunTiles({"scene", SceneFixture("snes9x/m1_bg3.000"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, out + ": mode 1, BG3 over the backdrop; colour math, windows, mosaic, hires, interlace and "
                             "brightness are not drawn.\n");
    PngFile picture;
    ASSERT_TRUE(ReadPngFile(out.c_str(), &picture));
    const Bytes rom = ReadBytes(SceneFixture("roms/m1_bg3.sfc"));
    for (int i = 0; i < 256; ++i) {
        const unsigned word = rom[17152 + 2 * size_t(i)] | rom[17152 + 2 * size_t(i) + 1] << 8;
        const auto widen = [](unsigned c) { return int(c << 3 | c >> 2); };
        ASSERT_EQ(picture.palette[size_t(i)].red, widen(word & 31)) << i;
        ASSERT_EQ(picture.palette[size_t(i)].green, widen(word >> 5 & 31)) << i;
        ASSERT_EQ(picture.palette[size_t(i)].blue, widen(word >> 10 & 31)) << i;
    }
    // BG3 is 2 bits a pixel: its colours are 4 a row of the first 32.
    for (uint8_t index : picture.bytes)
        ASSERT_LT(index, 32);
}

}  // namespace
