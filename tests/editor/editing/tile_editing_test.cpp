// Editing tiles in the built kelp with the mouse: picking a tile into the
// edit grid, choosing the two colours on the palette, painting, EDIT storing
// the grid into the ROM (the tile area shows it at once), Copy and Paste.
// Every frame is compared with the model of the view; the ROM the model
// decodes is the test's own copy, changed by the test's own encoder.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/dialogs/dialog_model.h"
#include "editor/view/view_script.h"

namespace {

class PickInEveryFormatTest : public ::testing::TestWithParam<int> {};

// A click on a tile frames it in white and fills the edit grid with its
// pixels.
TEST_P(PickInEveryFormatTest, ClickOnATileFillsTheGrid)
{
    const int slot = GetParam();
    const std::vector<uint8_t> rom = RandomRom(0x20000, 31 + slot);
    ScriptedRun run = RunScript(rom, {"key " + std::to_string(slot), "key Down", Click(TileCell(5, 3)), "wait 2",
                                      "shot picked", Click(TileCell(15, 19)), "wait 2", "shot corner", "key Esc"});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    ViewModel view;
    view.slot = slot;
    view.offset = view.TileBytes() * 16;
    Pick(view, rom, 5, 3);
    EXPECT_TRUE(ShotIs(run, "picked", view, rom));
    Pick(view, rom, 15, 19);
    EXPECT_TRUE(ShotIs(run, "corner", view, rom));
}

INSTANTIATE_TEST_SUITE_P(BuiltinFormats, PickInEveryFormatTest, ::testing::Range(1, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(FORMAT_NAMES[info.param]);
                         });

// With fewer columns shown, a click right of the last one (or below the last
// row of a height that leaves a strip) deselects and clears the grid.
TEST(TileEditingTest, ClickBeyondTheShownTilesDeselectsAndClearsTheGrid)
{
    const std::vector<uint8_t> rom = RandomRom(0x8000, 37);
    std::vector<std::string> script;
    for (int i = 0; i < 6; ++i)
        script.push_back("key ,");
    script.insert(script.end(), {Click(TileCell(2, 2)), "wait 2", "shot picked", Click({120, 40}), "wait 2",
                                 "shot beyond", "key [", "key [", "key [", "key [", "key [", Click(TileCell(1, 2, 3)),
                                 Click({20, 159}), "wait 2", "shot below", "key Esc"});
    ScriptedRun run = RunScript(rom, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    ViewModel view;
    view.columns = 10;
    Pick(view, rom, 2, 2);
    EXPECT_TRUE(ShotIs(run, "picked", view, rom));
    view.editTile = {};
    view.selectedColumn = view.selectedRow = -1;
    PointAt(view, {120, 40});
    EXPECT_TRUE(ShotIs(run, "beyond", view, rom));
    // Height 3: 53 rows fill 159 pixel rows; row 159 lies below them.
    view.height = 3;
    PointAt(view, {20, 159});
    EXPECT_TRUE(ShotIs(run, "below", view, rom));
}

// The left button paints LeftColor and the right one RightColor into the
// cell under the pointer, every frame while held; with both held the right
// colour wins; the grid's frame line is not a cell.
TEST(TileEditingTest, ButtonsPaintTheirColoursIntoTheGrid)
{
    const std::vector<uint8_t> rom = RandomRom(0x8000, 41);
    ScriptedRun run = RunScript(
        rom, {"key 3", Click(PaletteCell(5)), Click(PaletteCell(9), "right"), Move(GridCell(1, 1)), "down left",
              Move(GridCell(2, 1)), Move(GridCell(2, 2)), "up left", Move(GridCell(4, 4)), "down right", "up right",
              Move(GridCell(6, 6)), "down left", "down right", "wait 2", "shot both", "up right", "wait 2",
              "shot left_again", "up left", "move 165 40",
              "down left", "up left", "move 200 15", "down right", "up right", "move 233 40", "down left",
              "up left", "wait 2", "shot painted", "key Esc"});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    ViewModel view;
    view.slot = 3;
    view.leftColor = 5;
    view.rightColor = 9;
    for (auto [c, r] : {std::pair{1, 1}, {2, 1}, {2, 2}})
        view.editTile[size_t(r * 16 + c)] = 5;
    view.editTile[4 * 16 + 4] = 9;
    view.editTile[6 * 16 + 6] = 9;
    PointAt(view, GridCell(6, 6));
    EXPECT_TRUE(ShotIs(run, "both", view, rom));
    // The left button alone paints its colour over it again.
    view.editTile[6 * 16 + 6] = 5;
    EXPECT_TRUE(ShotIs(run, "left_again", view, rom));
    view.mouseX = 233;
    view.mouseY = 40;
    EXPECT_TRUE(ShotIs(run, "painted", view, rom));
}

// A palette cell above the format's maxColor is refused; one within it is
// taken, by either button.
TEST(TileEditingTest, PaletteClicksAboveMaxColorAreIgnored)
{
    const std::vector<uint8_t> rom = RandomRom(0x8000, 43);
    ScriptedRun run = RunScript(rom, {"key 2", Click(PaletteCell(5)), "wait 2", "shot five", Click(PaletteCell(3)),
                                      Click(PaletteCell(2), "right"), Click(PaletteCell(200), "right"), "wait 2",
                                      "shot taken", "key Esc"});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    ViewModel view;
    view.slot = 2;
    PointAt(view, PaletteCell(5));
    EXPECT_TRUE(ShotIs(run, "five", view, rom));
    view.leftColor = 3;
    view.rightColor = 2;
    PointAt(view, PaletteCell(200));
    EXPECT_TRUE(ShotIs(run, "taken", view, rom));
}

// The colour comes from where the pointer is when the frame takes the
// press, by the grid's rule with its divisions truncating toward zero: a
// pointer just above or left of the grid still names a cell of the first
// row or column (the rule's own result), one that gives a negative index
// names none. While "-" is held the view waits for its release, so the
// press on the palette and the moves after it all come before the frame.
TEST(TileEditingTest, APressTakesTheColourThePointersPlaceGivesByTheGridsRule)
{
    struct Case {
        Point pointer;
        const char* button;
        int left, right;  // the colours afterwards; 5 and 9 before
    };
    const Case cases[] = {
        {{165, 150}, "left", 0, 9},   // (5 / 10, -2 / 3): cell 0
        {{165, 150}, "right", 5, 0},
        {{149, 160}, "left", 31, 9},  // (-11 / 10, 8 / 3) = (-1, 2): 16 x 2 - 1
        {{145, 140}, "left", 5, 9},   // (-1, -4): -65, no colour
        {{200, 149}, "right", 5, 9},  // (4, -1): -12
    };
    const std::vector<uint8_t> rom = RandomRom(0x8000, 45);
    for (const Case& c : cases) {
        const std::string at = std::to_string(c.pointer.x) + " " + std::to_string(c.pointer.y);
        ScriptedRun run = RunScript(rom, {"key 4", Click(PaletteCell(5)), Click(PaletteCell(9), "right"),
                                          "press -", Move(PaletteCell(100)), std::string("down ") + c.button,
                                          "move " + at, std::string("up ") + c.button, "release -", "wait 3",
                                          "shot chosen", "key Esc"});
        ASSERT_EQ(run.run.status, 0) << run.run.err;
        ViewModel view;
        view.slot = 4;
        view.leftColor = c.left;
        view.rightColor = c.right;
        PointAt(view, c.pointer);
        EXPECT_TRUE(ShotIs(run, "chosen", view, rom)) << at << " " << c.button;
    }
}

// Going from 8BPP to 1BPP resets a colour above 1 to 0 and keeps one of 1.
TEST(TileEditingTest, ColoursBeyondTheNewFormatFallBackToZero)
{
    const std::vector<uint8_t> rom = RandomRom(0x8000, 47);
    ScriptedRun run = RunScript(rom, {"key 4", Click(PaletteCell(200)), Click(PaletteCell(1), "right"), "wait 2",
                                      "shot wide", "key 1", "wait 2", "shot narrow", "key Esc"});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    ViewModel view;
    view.slot = 4;
    view.leftColor = 200;
    view.rightColor = 1;
    PointAt(view, PaletteCell(1));
    EXPECT_TRUE(ShotIs(run, "wide", view, rom));
    view.slot = 1;
    view.leftColor = 0;
    EXPECT_TRUE(ShotIs(run, "narrow", view, rom));
}

class StoreInEveryFormatTest : public ::testing::TestWithParam<int> {};

// EDIT shows sunken for the frame that takes the press and stores the grid
// into the picked tile: the tile area shows the painted tile at once.
TEST_P(StoreInEveryFormatTest, EditStoresThePaintedTile)
{
    const int slot = GetParam();
    const int colour = BUILTIN_MAX_COLOR[slot];
    const std::vector<uint8_t> original = RandomRom(0x20000, 53 + slot);
    ScriptedRun run = RunScript(original, {"key " + std::to_string(slot), Click(TileCell(7, 4)),
                                           Click(PaletteCell(colour)), Move(GridCell(0, 0)), "down left",
                                           "up left", Move(GridCell(7, 7)), "down left", "up left",
                                           Move(GridCell(3, 5)), "down left", "up left",
                                           Move(EDIT_BUTTON), "wait 2", "down left", "wait 1", "shot pressed",
                                           "up left", "wait 2", "shot stored", "key Esc", Click(QUIT_YES_BUTTON)});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    std::vector<uint8_t> rom = original;
    ViewModel view;
    view.slot = slot;
    Pick(view, rom, 7, 4);
    view.leftColor = colour;
    for (auto [c, r] : {std::pair{0, 0}, {7, 7}, {3, 5}})
        view.editTile[size_t(r * 16 + c)] = static_cast<uint8_t>(colour);
    PointAt(view, EDIT_BUTTON);
    // The frame that takes the press drew its tiles before the store.
    view.editPressed = true;
    EXPECT_TRUE(ShotIs(run, "pressed", view, rom));
    view.editPressed = false;
    StoreShownTile(view, rom, 7, 4, view.editTile);
    EXPECT_TRUE(ShotIs(run, "stored", view, rom));
}

INSTANTIATE_TEST_SUITE_P(BuiltinFormats, StoreInEveryFormatTest, ::testing::Range(1, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(FORMAT_NAMES[info.param]);
                         });

// Copy in 4BPP, a format key (which ends the pick), a pick in 8BPP, Paste
// and EDIT: the second tile's 8BPP bytes hold the first tile's colour
// indices. Paste leaves the pick as it was.
TEST(TileEditingTest, CopyAndPasteCarryATileToAnotherFormat)
{
    const std::vector<uint8_t> original = RandomRom(0x20000, 59);
    ScriptedRun run = RunScript(original, {"key 3", Click(TileCell(1, 1)), Click(MenuCell(5)), "key 4",
                                           Click(TileCell(6, 4)), "wait 2", "shot second", Click(MenuCell(6)),
                                           "wait 2", "shot pasted", Click(EDIT_BUTTON), "wait 2", "shot stored",
                                           "key Esc", Click(QUIT_YES_BUTTON)});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    std::vector<uint8_t> rom = original;
    ViewModel view;
    view.slot = 3;
    Pick(view, rom, 1, 1);
    const std::array<uint8_t, 256> copied = view.editTile;
    view.slot = 4;
    Pick(view, rom, 6, 4);
    EXPECT_TRUE(ShotIs(run, "second", view, rom));
    view.editTile = copied;
    PointAt(view, MenuCell(6));
    EXPECT_TRUE(ShotIs(run, "pasted", view, rom));
    StoreShownTile(view, rom, 6, 4, copied);
    PointAt(view, EDIT_BUTTON);
    EXPECT_TRUE(ShotIs(run, "stored", view, rom));
}

// A change of format ends the pick, and EDIT then changes nothing (its box
// says so), but the grid keeps its pixels and Copy still takes them.
TEST(TileEditingTest, EditWithoutAPickChangesNothingButTheGridKeepsItsPixels)
{
    const std::vector<uint8_t> rom = RandomRom(0x8000, 61);
    ViewModel view;
    Pick(view, rom, 3, 3);
    // The colour the picked pixel (2, 2) does not have.
    const int colour = view.editTile[2 * 16 + 2] ^ 1;
    view.editTile[2 * 16 + 2] = static_cast<uint8_t>(colour);
    view.leftColor = colour;
    ScriptedRun run = RunScript(rom, {Click(TileCell(3, 3)), Click(PaletteCell(colour)), Move(GridCell(2, 2)),
                                      "down left", "up left", "key 2", "key 1", Click(EDIT_BUTTON),
                                      Click(MessageOk("No tile picked.")), Click(MenuCell(5)), Click(TileCell(9, 9)),
                                      Click(MenuCell(6)), "wait 2", "shot after", "key Esc"});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    // The second pick selects (9, 9); Paste brings back the first tile's grid.
    const std::array<uint8_t, 256> kept = view.editTile;
    Pick(view, rom, 9, 9);
    view.editTile = kept;
    PointAt(view, MenuCell(6));
    EXPECT_TRUE(ShotIs(run, "after", view, rom));
}

}  // namespace
