// The picked tile in the built kelp is a tile of the ROM, not a place on the
// screen: its frame follows it through moves, Goto and a change of columns
// (and goes while it is off the page), EDIT stores into its bytes wherever
// the view stands, a change of format or height ends it, and EDIT then says
// "No tile picked.". Which typed keys keep it, Esc with and without a
// change to undo among them. The ROM file Save writes tells where a store
// went.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/dialogs/dialog_model.h"
#include "editor/kelp_script.h"

namespace {

constexpr char NO_TILE_PICKED[] = "No tile picked.";

// Lines that open Goto, type `offset` and take it.
std::vector<std::string> GotoLines(const std::string& offset)
{
    return {Click(MenuCell(0)), Click(GotoField()), "type " + offset, Click(GotoOk()), "wait 3"};
}

// `rom` in the file game.smc of `folder`; its path.
std::string WriteRom(const ScratchFolder& folder, const std::vector<uint8_t>& rom)
{
    const std::string path = folder / "game.smc";
    WriteBytes(path, rom);
    return path;
}

// The colour pixel (c, r) of the shown tile (column, row) does not have.
int OtherColour(const ViewModel& view, const std::vector<uint8_t>& rom, int column, int row, int c, int r)
{
    return DecodeShownTile(view, rom, column, row)[size_t(r * 16 + c)] ^ 1;
}

// Picks the 1BPP tile at (5, 3) (offset 0x1A8), then moves a line down,
// shows a column fewer, turns the palette, moves a byte back (off the
// tiles' grid) and on again: the frame follows the tile each time. Then a
// painted cell and EDIT store into the tile's own bytes.
TEST(TilePickTest, TheFrameFollowsThePickedTileAndEditStoresIntoIt)
{
    const std::vector<uint8_t> original = RandomRom(0x8000, 151);
    ViewModel view;
    std::vector<uint8_t> rom = original;
    const int colour = OtherColour(view, rom, 5, 3, 2, 6);
    ScriptedRun run = RunScript(original, {Click(TileCell(5, 3)), Click(PaletteCell(colour)), "key Down", "wait 2",
                                           "shot down", "key ,", "key '", "wait 1", "wait 2", "shot narrower",
                                           "key -", "wait 2", "shot off_grid", "key =", Move(GridCell(2, 6)),
                                           "down left", "up left", Click(EDIT_BUTTON), "wait 2", "shot stored",
                                           "key Esc", Click(QUIT_YES_BUTTON)});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    Pick(view, rom, 5, 3);
    view.leftColor = colour;
    PointAt(view, PaletteCell(colour));
    // A line of 16 tiles down: tile 53 is now the 37th shown.
    view.offset = 16 * 8;
    view.selectedRow = 2;
    EXPECT_TRUE(ShotIs(run, "down", view, rom));
    // 15 columns: the 37th tile is column 7 of row 2.
    view.columns = 15;
    view.rotation = 16;
    view.selectedColumn = 7;
    EXPECT_TRUE(ShotIs(run, "narrower", view, rom));
    // A byte back no page tile starts where the picked one does.
    view.offset = 16 * 8 - 1;
    view.selectedColumn = view.selectedRow = -1;
    EXPECT_TRUE(ShotIs(run, "off_grid", view, rom));
    view.offset = 16 * 8;
    view.selectedColumn = 7;
    view.selectedRow = 2;
    view.editTile[6 * 16 + 2] = static_cast<uint8_t>(colour);
    StoreShownTile(view, rom, 7, 2, view.editTile);
    PointAt(view, EDIT_BUTTON);
    EXPECT_TRUE(ShotIs(run, "stored", view, rom));
}

// A tile picked at 0xAA0, then Goto 0xB00: the tile is off the page (no
// frame), and EDIT stores into 0xAA0, not into 0xBA0, the tile shown where
// the frame was. Back at 0xA00 the frame and the painted tile show.
TEST(TilePickTest, AfterGotoEditStoresIntoThePickedTileOffThePage)
{
    const std::vector<uint8_t> original = RandomRom(0x8000, 157);
    ScratchFolder folder;
    const std::string path = WriteRom(folder, original);
    ViewModel view;
    view.offset = 0xA00;
    std::vector<uint8_t> rom = original;
    const int colour = OtherColour(view, rom, 4, 1, 3, 3);
    std::vector<std::string> script = GotoLines("a00");
    Append(script, {Click(TileCell(4, 1)), Click(PaletteCell(colour))});
    Append(script, GotoLines("b00"));
    Append(script, {Move(GridCell(3, 3)), "down left", "up left", Click(EDIT_BUTTON), "wait 2", "shot away"});
    Append(script, GotoLines("a00"));
    Append(script, {"shot back", Click(MenuCell(1)), Click(YES_BUTTON), "wait 3", "key Esc"});
    ScriptedRun run = RunScriptOn(path, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;

    Pick(view, rom, 4, 1);
    view.leftColor = colour;
    view.editTile[3 * 16 + 3] = static_cast<uint8_t>(colour);
    std::vector<uint8_t> stored = rom;
    StoreShownTile(view, stored, 4, 1, view.editTile);
    ViewModel away = view;
    away.offset = 0xB00;
    away.selectedColumn = away.selectedRow = -1;
    PointAt(away, EDIT_BUTTON);
    EXPECT_TRUE(ShotIs(run, "away", away, stored));
    PointAt(view, GotoOk());
    EXPECT_TRUE(ShotIs(run, "back", view, stored));
    const std::vector<uint8_t> saved = ReadBytes(path);
    EXPECT_TRUE(saved == stored) << "EDIT stored elsewhere than into the tile at 0xAA0";
    EXPECT_TRUE(std::equal(saved.begin() + 0xBA0, saved.begin() + 0xBA8, original.begin() + 0xBA0));
}

// A change of height ends the pick: no frame, and EDIT shows the message
// box instead of storing nothing without a word.
TEST(TilePickTest, EditWithoutAPickSaysSo)
{
    const std::vector<uint8_t> rom = RandomRom(0x8000, 163);
    ScriptedRun run = RunScript(rom, {Click(TileCell(2, 2)), "key ]", Click(EDIT_BUTTON), "wait 2", "shot box",
                                      Click(MessageOk(NO_TILE_PICKED)), "wait 3", "shot after", "key Esc"});
    ASSERT_EQ(run.run.status, 0) << run.run.err << " (something was stored)";
    ViewModel view;
    Pick(view, rom, 2, 2);
    view.height = 9;
    view.selectedColumn = view.selectedRow = -1;
    PointAt(view, EDIT_BUTTON);
    view.editPressed = true;
    const PngFile& box = run.Shot("box");
    EXPECT_TRUE(SameFrame(box, ExpectedDialogFrame(view, rom, box, EDIT_BUTTON.x, EDIT_BUTTON.y,
                                                   [](DialogPainter& d) { d.MessageBox("Error", NO_TILE_PICKED); }),
                          "box"));
    view.editPressed = false;
    PointAt(view, MessageOk(NO_TILE_PICKED));
    EXPECT_TRUE(ShotIs(run, "after", view, rom));
}

struct KeyCase {
    const char* name;
    std::vector<std::string> keys;  // typed between the pick and EDIT
    bool keeps;
    std::vector<std::string> before = {};  // typed before the pick
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeysAndThePickTest : public ::testing::TestWithParam<KeyCase> {};

// The 1BPP tile at (3, 2) is picked and one cell painted; then the keys.
// Where the pick stays, EDIT stores into the tile's bytes; where it ends, the
// box says so and Save writes the ROM as it was. No key here changes the ROM
// before EDIT, so Esc has nothing to undo: typed while a digit held since
// before the pick keeps the view busy with the digit, it ends the pick as Q
// does.
TEST_P(KeysAndThePickTest, KeysThatKeepTheFormatAndHeightKeepThePick)
{
    const KeyCase& c = GetParam();
    const std::vector<uint8_t> original = RandomRom(0x8000, 167);
    ScratchFolder folder;
    const std::string path = WriteRom(folder, original);
    const KelpFolder withoutExtensions;
    ViewModel view;
    const int colour = OtherColour(view, original, 3, 2, 1, 1);
    std::vector<std::string> script = c.before;
    Append(script, {Click(TileCell(3, 2)), Click(PaletteCell(colour)), Move(GridCell(1, 1)), "down left",
                    "up left"});
    Append(script, c.keys);
    Append(script, {"wait 3", Click(EDIT_BUTTON), "wait 2"});
    if (!c.keeps)
        script.push_back(Click(MessageOk(NO_TILE_PICKED)));
    Append(script, {Click(MenuCell(1)), Click(YES_BUTTON), "wait 3", "key Esc"});
    ScriptOptions options;
    options.program = withoutExtensions.Program();
    ScriptedRun run = RunScriptOn(path, script, options);
    ASSERT_EQ(run.run.status, 0) << run.run.err;

    std::vector<uint8_t> expected = original;
    if (c.keeps)
        expected[(2 * 16 + 3) * 8 + 1] ^= 0x40;  // row 1 of the tile, pixel 1
    EXPECT_TRUE(ReadBytes(path) == expected) << (c.keeps ? "the store did not reach the picked tile"
                                                         : "EDIT stored though the pick had ended");
}

const KeyCase KEY_CASES[] = {
    {"Down", {"key Down"}, true},
    {"PageDown", {"key PageDown"}, true},
    {"Right", {"key Right"}, true},
    {"ByteOn", {"key ="}, true},
    {"FewerColumns", {"key ,"}, true},
    {"RotatePalette", {"key ;"}, true},
    {"OwnFormatKey", {"key 1"}, true},
    {"EmptySlot", {"key 6"}, true},
    {"Height", {"key ["}, false},
    {"HeightAndBack", {"key ]", "key ["}, false},
    {"Format", {"key 2"}, false},
    {"FormatAndBack", {"key 2", "key 1"}, false},
    {"AKeyOfNoUse", {"key Q"}, false},
    {"EscWithNothingToUndo", {"key Esc", "wait 3", "release 1"}, false, {"press 1", "wait 2"}},
    {"QWithADigitHeld", {"key Q", "wait 3", "release 1"}, false, {"press 1", "wait 2"}},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeysAndThePickTest, ::testing::ValuesIn(KEY_CASES),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Once there is a change to undo, Esc keeps the pick: No at the question
// gives the editor back as it was, and EDIT stores into the same tile again.
TEST(TilePickTest, EscWithAChangeToUndoKeepsThePick)
{
    const std::vector<uint8_t> original = RandomRom(0x8000, 173);
    ScratchFolder folder;
    const std::string path = WriteRom(folder, original);
    ViewModel view;
    const int colour = OtherColour(view, original, 3, 2, 1, 1);
    ScriptedRun run = RunScriptOn(path, {Click(TileCell(3, 2)), Click(PaletteCell(colour)), Move(GridCell(1, 1)),
                                         "down left", "up left", Click(EDIT_BUTTON), "key Esc", "wait 2",
                                         Click(QUIT_NO_BUTTON), Move(GridCell(2, 1)), "down left", "up left",
                                         Click(EDIT_BUTTON), Click(MenuCell(1)), Click(YES_BUTTON), "wait 3",
                                         "key Esc"});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    std::vector<uint8_t> expected = original;
    expected[(2 * 16 + 3) * 8 + 1] ^= 0x40;
    if (((original[(2 * 16 + 3) * 8 + 1] >> 5) & 1) != colour)
        expected[(2 * 16 + 3) * 8 + 1] ^= 0x20;
    EXPECT_TRUE(ReadBytes(path) == expected);
}

}  // namespace
