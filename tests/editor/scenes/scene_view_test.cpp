// The scene view on the built kelp, headless, driven as a user drives it:
// S, the state chosen in the file dialog, a click on a tile, Enter; the
// picture it shows against the emulator's own, and the main view it lands
// on against the model of the view (the format, offset, pick and palette
// the tile's block in the ROM and the ROM's own colour block call for).
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "editor/dialogs/dialog_model.h"
#include "editor/scenes/scene_fixtures.h"
#include "editor/view/view_script.h"

namespace {

namespace fs = std::filesystem;

// The file dialog's name field and OK (as Load Pal's, at (20, 20)).
constexpr Point NAME_FIELD = {100, 48};
constexpr Point FILE_OK = {190, 157};
constexpr int PICTURE_ROWS = 192;
// Where the pointer is out of the picture's way.
constexpr Point OFF_PICTURE = {300, 150};

// Opens the scene of `state` (a name in kelp's working folder).
std::vector<std::string> OpenScene(const std::string& state)
{
    return {"key S", "wait 2", Click(NAME_FIELD), "type " + state, Click(FILE_OK), "wait 5", Move(OFF_PICTURE),
            "wait 2"};
}

// The rows of `shot` the scene view shows (from row `from`), against the
// emulator's picture scrolled by `scroll`, at five bits a channel.
::testing::AssertionResult ShowsTheScene(const PngFile& shot, const std::string& picture, int scroll = 0,
                                         int from = 0)
{
    PngFile expected;
    if (!ReadPngFile(picture.c_str(), &expected))
        return ::testing::AssertionFailure() << picture << " is no PNG";
    PngFile shown, wanted;
    for (PngFile* crop : {&shown, &wanted}) {
        crop->width = 256;
        crop->height = PICTURE_ROWS;
        crop->colorType = PNG_COLOR_TYPE_RGB;
        crop->bytes.resize(256 * PICTURE_ROWS * 3);
    }
    for (uint32_t y = 0; y < uint32_t(PICTURE_ROWS); ++y) {
        for (uint32_t x = 0; x < 256; ++x) {
            const bool compared = y >= uint32_t(from);
            const uint32_t a = compared ? shot.Rgb(x, y) : 0, e = compared ? expected.Rgb(x, y + uint32_t(scroll)) : 0;
            for (int c = 0; c < 3; ++c) {
                shown.bytes[(y * 256 + x) * 3 + c] = uint8_t(a >> (16 - 8 * c));
                wanted.bytes[(y * 256 + x) * 3 + c] = uint8_t(e >> (16 - 8 * c));
            }
        }
    }
    return SameAtFiveBits(shown, wanted);
}

// The colours the display holds for the ROM's colour block (the words the
// program wrote into CGRAM), rotated by `rotation`: each 5-bit component as
// Load Pal loads it (times 8), as PaletteOfShot reads the DAC back.
std::array<std::array<int, 3>, 256> DisplayedColors(const std::vector<uint8_t>& rom, size_t colorsAt, int rotation)
{
    std::array<std::array<int, 3>, 256> colors{};
    for (int i = 0; i < 256; ++i) {
        const int from = (i + rotation) % 256;
        const unsigned word = rom[colorsAt + 2 * size_t(from)] | rom[colorsAt + 2 * size_t(from) + 1] << 8;
        for (int c = 0; c < 3; ++c) {
            colors[size_t(i)][size_t(c)] = int((word >> (5 * c)) & 31) << 3;
        }
    }
    return colors;
}

class SceneViewTest : public ::testing::Test {
protected:
    // The ROM and the state of scene `name` in a folder kelp runs in.
    void Use(const std::string& name, const std::string& emulatorFolder, const std::string& stateName)
    {
        romPath = folder / (name + ".sfc");
        fs::copy_file(SceneFixture("roms/" + name + ".sfc"), romPath);
        fs::copy_file(SceneFixture(emulatorFolder + "/" + stateName), folder / stateName);
        rom = ReadBytes(romPath);
    }

    ScriptedRun Run(const std::vector<std::string>& script)
    {
        ScriptOptions options;
        options.directory = folder.Path();
        return RunScriptOn(romPath, script, options);
    }

    ScratchFolder folder;
    std::string romPath;
    std::vector<uint8_t> rom;
};

// The scenes' ROMs are 32 KiB LoROM images with sound headers, so the
// status lines show the SNES address beside the offset: bank 80, from 8000.
void ShowLoRomAddress(ViewModel& view)
{
    char address[16];
    std::snprintf(address, sizeof address, "$80:%04X", 0x8000 + view.offset);
    view.mapped = true;
    view.address = address;
}

// BG2's tile at (200, 100) of the scene with every layer: tile 1F of BG2's
// block (ROM 2A00, VRAM word 2000), palette row 2, flipped H.
TEST_F(SceneViewTest, ClickAndEnterLandOnTheTilePickedInItsFormatAndColours)
{
    for (const auto& [folderName, state] : {std::pair{"snes9x", "m1_all_obj.000"}, {"mednafen_snes", "m1_all_obj.mc0"}}) {
        SCOPED_TRACE(state);
        Use("m1_all_obj", folderName, state);
        std::vector<std::string> script = OpenScene(state);
        Append(script, {"shot scene", Click({200, 100}), "wait 2", "key Enter", "wait 5", "shot found",
                        "key Esc", "wait 3", Click(QUIT_YES_BUTTON)});
        const ScriptedRun run = Run(script);
        ASSERT_EQ(run.run.status, 0) << run.run.err;
        const std::string picture = std::string(folderName) == "snes9x"
                                        ? SceneFixture("snes9x/m1_all_obj.frame.png")
                                        : SceneFixture("mednafen_snes/m1_all_obj.png");
        EXPECT_TRUE(ShowsTheScene(run.Shot("scene"), picture));

        ViewModel view;
        view.slot = 3;  // 4BPP
        view.offset = 0x2A00 + 0x1F * 32;
        view.rotation = 32;  // palette row 2
        view.selectedColumn = 0;
        view.selectedRow = 0;
        view.editTile = DecodeShownTile(view, rom, 0, 0);
        ShowLoRomAddress(view);
        PointAt(view, {200, 100});
        const PngFile& found = run.Shot("found");
        EXPECT_TRUE(SameFrame(found, ExpectedFrame(view, rom, found), "found"));
        EXPECT_EQ(PaletteOfShot(found), DisplayedColors(rom, 17152, 32)) << "the state's colours, rotated to row 2";
        fs::remove(romPath);
        fs::remove(folder / state);
    }
}

// A tile the ROM does not hold: the message box, then the scene as it was;
// Esc then leaves the main view and its palette as they were.
TEST_F(SceneViewTest, TileNotInTheRomIsSaidAndTheSceneStaysUntilEsc)
{
    Use("m1_bg1", "snes9x", "m3_bg1.000");
    std::vector<std::string> script = OpenScene("m3_bg1.000");
    Append(script, {Click({20, 20}), "wait 2", "key Enter", "wait 3", "shot box",
                    Click(MessageOk("Tile not found in the ROM.")), "wait 3", Move(OFF_PICTURE), "wait 2",
                    "shot stays", "key Esc", "wait 3", "shot back", "key Esc"});
    const ScriptedRun run = Run(script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_TRUE(ShowsMessageBox(run.Shot("box"), "Tile not found in the ROM."));
    // Below the selected tile's frame.
    EXPECT_TRUE(ShowsTheScene(run.Shot("stays"), SceneFixture("snes9x/m3_bg1.frame.png"), 0, 32));
    ViewModel view;
    ShowLoRomAddress(view);
    PointAt(view, OFF_PICTURE);
    const PngFile& back = run.Shot("back");
    EXPECT_TRUE(SameFrame(back, ExpectedFrame(view, rom, back), "back"));
}

// Down scrolls the picture a row a frame to its last 32 rows; a damaged
// state is refused with its message and the main view goes on.
TEST_F(SceneViewTest, DownScrollsToThePicturesEndAndADamagedStateIsRefused)
{
    Use("m1_bg1", "snes9x", "m1_bg1.000");
    WriteBytes(folder / "broken.000", {'#', '!', 's', '9', 'x', 's', 'n', 'p', ':', '0', '0', '1', '2', '\n'});
    std::vector<std::string> script = OpenScene("m1_bg1.000");
    Append(script, {"press Down", "wait 40", "release Down", "wait 2", "shot end", "key Esc", "wait 3"});
    Append(script, OpenScene("broken.000"));
    Append(script, {"shot refused", Click(MessageOk("Invalid state file.")), "wait 3", "key Esc"});
    const ScriptedRun run = Run(script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_TRUE(ShowsTheScene(run.Shot("end"), SceneFixture("snes9x/m1_bg1.frame.png"), 32));
    EXPECT_TRUE(ShowsMessageBox(run.Shot("refused"), "Invalid state file."));
}

}  // namespace
