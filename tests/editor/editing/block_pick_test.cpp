// Blocks of tiles in the built kelp: B makes a click pick 2 x 2 or 4 x 4
// tiles as the view lays them out, the grid shows the whole block at 4 or 2
// pixels a cell and the frame marks it; B with a pick grows or shrinks it
// from the same tile; EDIT stores every tile of it as one change to undo;
// Copy and Paste carry a block; tiles past the ROM's end are neither read
// nor written. Frames are the model's, the ROM file Save writes tells what
// EDIT stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/dialogs/dialog_model.h"
#include "editor/editing/edit_script.h"
#include "editor/kelp_script.h"

namespace {

// The middle of cell (c, r) of a block's grid at `cell` pixels a cell.
Point BlockCell(int c, int r, int cell)
{
    return {166 + cell * c + cell / 2, 16 + cell * r + cell / 2};
}

// Writes the block's grid back into the ROM copy, tile by tile, as the view
// lays them out from the top-left tile at (column, row).
void StoreShownBlock(const ViewModel& view, std::vector<uint8_t>& rom, int column, int row, int tiles,
                     const std::array<uint8_t, 64 * 64>& block)
{
    const int first = row * view.columns + column;
    for (int j = 0; j < tiles; ++j)
        for (int i = 0; i < tiles; ++i) {
            std::array<uint8_t, 256> tile{};
            for (int r = 0; r < view.height; ++r)
                for (int c = 0; c < 8; ++c)
                    tile[size_t(r * 16 + c)] = block[size_t((j * view.height + r) * 64 + i * 8 + c)];
            const int index = first + j * view.columns + i;
            StoreShownTile(view, rom, index % view.columns, index / view.columns, tile);
        }
}

void PickBlock(ViewModel& view, const std::vector<uint8_t>& rom, int column, int row, int tiles)
{
    view.blockTiles = tiles;
    if (tiles == 1) {
        Pick(view, rom, column, row);
        return;
    }
    view.block = DecodeShownBlock(view, rom, column, row, tiles);
    view.selectedColumn = column;
    view.selectedRow = row;
    PointAt(view, TileCell(column, row, view.height));
}

// B once: a click picks 2 x 2; B again grows the pick to 4 x 4 from the same
// tile, and again back to the tile alone.
TEST(BlockPickTest, BCyclesThePicksSizeAndTheGridShowsTheWholeBlock)
{
    const std::vector<uint8_t> rom = RandomRom(0x20000, 503);
    ScriptedRun run = RunScript(rom, {"key 3", "key B", Click(TileCell(5, 3)), "wait 2", "shot two", "key B",
                                      "wait 2", "shot four", "key B", "wait 2", "shot one", "key Esc"});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    ViewModel view;
    view.slot = 3;
    PickBlock(view, rom, 5, 3, 2);
    EXPECT_TRUE(ShotIs(run, "two", view, rom));
    PickBlock(view, rom, 5, 3, 4);
    PointAt(view, TileCell(5, 3));
    EXPECT_TRUE(ShotIs(run, "four", view, rom));
    PickBlock(view, rom, 5, 3, 1);
    EXPECT_TRUE(ShotIs(run, "one", view, rom));
}

// A 2 x 2 block in 1BPP at tiles 16 high: a cell painted in each of its four
// tiles, EDIT stores all four, Ctrl+Z takes them back at once, Ctrl+Y brings
// them again; B to 4 x 4 keeps what was painted where the grids meet.
TEST(BlockPickTest, EditStoresEveryTileOfTheBlockAsOneChange)
{
    const std::vector<uint8_t> original = RandomRom(0x20000, 509);
    const RomOnDisk file(original);
    const std::string& path = file.path;
    ViewModel view;
    view.slot = 1;
    view.height = 16;
    std::vector<uint8_t> rom = original;
    PickBlock(view, rom, 4, 2, 2);
    std::vector<std::string> script = {"key 1"};
    for (int i = 0; i < 8; ++i)
        script.push_back("key ]");
    Append(script, {"key B", Click(TileCell(4, 2, 16)), Click(PaletteCell(1)), Click(PaletteCell(0), "right")});
    const std::pair<int, int> cells[] = {{1, 2}, {9, 3}, {2, 20}, {14, 30}};  // one in each tile
    for (auto [c, r] : cells) {
        const bool set = view.block[size_t(r * 64 + c)] == 0;
        view.block[size_t(r * 64 + c)] = set ? 1 : 0;
        Append(script, {Move(BlockCell(c, r, 4)), set ? "down left" : "down right", set ? "up left" : "up right"});
    }
    Append(script, {Click(EDIT_BUTTON), "wait 2", "shot stored"});
    Append(script, UndoKeys());
    Append(script, {"wait 2", "shot undone"});
    Append(script, RedoKeys());
    Append(script, {"key B", "wait 2", "shot grown", Click(MenuCell(1)), Click(YES_BUTTON), "wait 3", "key Esc"});
    ScriptedRun run = RunScriptOn(path, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;

    view.leftColor = 1;
    PointAt(view, EDIT_BUTTON);
    const std::vector<uint8_t> before = rom;
    StoreShownBlock(view, rom, 4, 2, 2, view.block);
    EXPECT_TRUE(ShotIs(run, "stored", view, rom)) << "EDIT stored the block's tiles";
    EXPECT_TRUE(ShotIs(run, "undone", view, before)) << "one undo took every tile back";
    EXPECT_TRUE(ReadBytes(path) == rom) << "redo and Save wrote the four tiles";
    ViewModel grown = view;
    PickBlock(grown, rom, 4, 2, 4);
    PointAt(grown, EDIT_BUTTON);
    EXPECT_TRUE(ShotIs(run, "grown", grown, rom));
}

// A block clicked at the last column goes on at the next row's first, as
// the view lays the tiles out; the frame marks both parts.
TEST(BlockPickTest, ABlockAtTheLastColumnGoesOnAtTheNextRow)
{
    const std::vector<uint8_t> rom = RandomRom(0x20000, 521);
    ScriptedRun run = RunScript(rom, {"key 3", "key B", Click(TileCell(15, 2)), "move 300 100", "wait 2",
                                      "shot wrapped", "key Esc"});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    ViewModel view;
    view.slot = 3;
    view.block = DecodeShownBlock(view, rom, 15, 2, 2);
    const PngFile& shot = run.Shot("wrapped");
    ASSERT_EQ(shot.width * shot.height, 320u * 200u);
    const auto palette = PaletteOfShot(shot);
    const int white = NearestEntry(palette, 255, 255, 255);
    const auto at = [&](int x, int y) { return int{shot.bytes[size_t(y * 320 + x)]}; };
    // The grid: the tiles 47, 48 (row 3, column 0), 63 and 64.
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            ASSERT_EQ(at(166 + 4 * c + 1, 16 + 4 * r + 1), view.block[size_t(r * 64 + c)]) << c << ", " << r;
    // The frame: the left and top edges of tile (15, 2), the top of tile
    // (0, 3) and its right edge; between the tiles of a column of the block
    // the tiles' own pixels show.
    EXPECT_EQ(at(119, 20), white);
    EXPECT_EQ(at(122, 15), white);
    EXPECT_EQ(at(3, 23), white);
    const auto pixel = [&](int column, int row, int c, int r) {
        return int{DecodeShownTile(view, rom, column, row)[size_t(r * 16 + c)]};
    };
    EXPECT_EQ(at(122, 23), pixel(15, 2, 2, 7)) << "no edge between tiles (15, 2) and (15, 3)";
    EXPECT_EQ(at(122, 24), pixel(15, 3, 2, 0)) << "no edge between tiles (15, 2) and (15, 3)";
    EXPECT_EQ(at(3, 31), pixel(0, 3, 3, 7)) << "no edge between tiles (0, 3) and (0, 4)";
    EXPECT_EQ(at(3, 32), pixel(0, 4, 3, 0)) << "no edge between tiles (0, 3) and (0, 4)";
    EXPECT_EQ(at(8, 28), white) << "the right edge of tile (0, 3)";
}

// Copy of a 2 x 2 block, B twice (a pick of one tile), another tile picked,
// Paste: the grid is the block again, the pick grown to 2 x 2 from that
// tile, and EDIT stores the copied block there.
TEST(BlockPickTest, CopyAndPasteCarryABlock)
{
    const std::vector<uint8_t> original = RandomRom(0x20000, 523);
    const RomOnDisk file(original);
    const std::string& path = file.path;
    ScriptedRun run = RunScriptOn(
        path, {"key 3", "key B", Click(TileCell(2, 2)), Click(MenuCell(5)), "key B", "key B", Click(TileCell(9, 6)),
               Click(MenuCell(6)), "wait 2", "shot pasted", Click(EDIT_BUTTON), Click(MenuCell(1)), Click(YES_BUTTON),
               "wait 3", "key Esc"});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    ViewModel view;
    view.slot = 3;
    std::vector<uint8_t> rom = original;
    const auto copied = DecodeShownBlock(view, rom, 2, 2, 2);
    PickBlock(view, rom, 9, 6, 2);
    view.block = copied;
    PointAt(view, MenuCell(6));
    EXPECT_TRUE(ShotIs(run, "pasted", view, rom));
    StoreShownBlock(view, rom, 9, 6, 2, copied);
    EXPECT_TRUE(ReadBytes(path) == rom);
}

// On the ROM's last page a 2 x 2 block clicked on the last row has its
// lower two tiles past the ROM's end: they read as colour 0, painting shows
// in them, and EDIT writes only the two tiles inside.
TEST(BlockPickTest, TilesPastTheRomsEndAreNeitherReadNorWritten)
{
    const std::vector<uint8_t> original = RandomRom(0x8000, 541);
    const RomOnDisk file(original);
    const std::string& path = file.path;
    ScriptedRun run = RunScriptOn(path, {"key 3", "key PageDown", "key PageDown", "key PageDown", "key PageDown",
                                         "key B", Click(TileCell(14, 19)), Click(PaletteCell(9)),
                                         Move(BlockCell(0, 0, 4)), "down left", Move(BlockCell(15, 15, 4)),
                                         "up left", "move 300 100", "wait 2", "shot painted", Click(EDIT_BUTTON),
                                         Click(MenuCell(1)), Click(YES_BUTTON), "wait 3", "key Esc"});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    ViewModel view;
    view.slot = 3;
    view.offset = 0x8000 - view.PageBytes();
    std::vector<uint8_t> padded = original;
    padded.resize(0x8000 + 32 * 64, 0);
    auto block = DecodeShownBlock(view, padded, 14, 19, 2);
    for (int i = 0; i < 16; ++i)
        block[size_t(i * 64 + i)] = 9;
    const PngFile& shot = run.Shot("painted");
    ASSERT_EQ(shot.width * shot.height, 320u * 200u);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            ASSERT_EQ(shot.bytes[size_t((16 + 4 * r + 1) * 320 + 166 + 4 * c + 1)], block[size_t(r * 64 + c)])
                << "cell " << c << ", " << r;
            if (r >= 8 && r != c) {
                ASSERT_EQ(block[size_t(r * 64 + c)], 0) << "past the end, colour 0";
            }
        }
    StoreShownBlock(view, padded, 14, 19, 2, block);
    const std::vector<uint8_t> expected(padded.begin(), padded.begin() + 0x8000);
    EXPECT_NE(expected, original);
    EXPECT_TRUE(ReadBytes(path) == expected) << "only the tiles inside the ROM took the store";
}

}  // namespace
