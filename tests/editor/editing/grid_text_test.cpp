// The clipboard's text of the edit grid, in the editor's own parts: each
// tile as the format stores it, one line a tile in the block's order, and
// the ROM as it was afterwards, the room for its copy lacking too.
#include "editor/editing/desktop_clipboard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "editor/editing/edit_grid.h"
#include "editor/editor_fixture.h"

namespace {

class GridTextTest : public EditorTest {};

// A 1BPP tile's row is one byte, its leftmost pixel the top bit.
std::string RowsOf(const uint8_t* cells, int stride)
{
    std::string line;
    for (int r = 0; r < 8; ++r) {
        int byte = 0;
        for (int c = 0; c < 8; ++c)
            byte = byte << 1 | cells[r * stride + c];
        char pair[4];
        std::snprintf(pair, sizeof pair, r ? " %02X" : "%02X", byte);
        line += pair;
    }
    return line + "\n";
}

TEST_F(GridTextTest, EachTileAsTheFormatStoresItAndTheRomAsItWas)
{
    const Bytes rom = RandomBytes(0x8000, 41);
    SetRom(rom);
    Use(1);
    Bytes pattern = RandomBytes(EDIT_BLOCK_SIZE, 43);
    for (uint8_t& cell : pattern)
        cell &= 1;
    std::copy(pattern.begin(), pattern.begin() + EDIT_TILE_SIZE, EditTile);
    EXPECT_EQ(GridTilesText(), RowsOf(EditTile, EDIT_TILE_STRIDE));
    EXPECT_EQ(Rom(), rom);

    BlockTiles = 2;
    std::copy(pattern.begin(), pattern.end(), EditBlock);
    std::string lines;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            lines += RowsOf(EditBlock + j * 8 * EDIT_BLOCK_STRIDE + i * 8, EDIT_BLOCK_STRIDE);
    EXPECT_EQ(GridTilesText(), lines) << "left to right, then down";
    EXPECT_EQ(Rom(), rom);
    EXPECT_EQ(RomOffset, 0);
}

TEST_F(GridTextTest, WithoutRoomForTheRomsCopyThereIsNoText)
{
    const Bytes rom = RandomBytes(0x8000, 47);
    SetRom(rom);
    Use(3);
    FailAllocationAt(1);
    EXPECT_EQ(GridTilesText(), "");
    FailAllocationAt(0);
    EXPECT_EQ(Rom(), rom);
}

}  // namespace
