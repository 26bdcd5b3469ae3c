// The five built-in formats through the format table, as the view and the
// editing commands call them: the table's slots, drawing a page, picking and
// storing tiles (also at and past the end of the ROM), and the geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/formats/row_codecs.h"
#include "editor/formats/tile_format.h"
#include "editor/editor_fixture.h"
#include "editor/formats/tile_reference.h"

namespace {

const char* const BUILTIN_NAMES[6] = {nullptr, "1BPP", "2BPP", "4BPP", "8BPP", "MODE7"};

using BuiltinFormatsTest = EditorTest;

TEST_F(BuiltinFormatsTest, SlotsOneToFiveHoldTheBuiltInsAndTheRestAreEmpty)
{
    const TileFormat& first = FormatTable[1];
    for (int slot = 1; slot <= 5; ++slot) {
        const TileFormat& format = FormatTable[slot];
        EXPECT_STREQ(format.name, BUILTIN_NAMES[slot]);
        EXPECT_EQ(format.bitsPerPixel, BUILTIN_BITS[slot]) << slot;
        EXPECT_EQ(format.maxColor, BUILTIN_MAX_COLOR[slot]) << slot;
        EXPECT_NE(format.draw, nullptr) << slot;
        EXPECT_NE(format.pick, nullptr) << slot;
        EXPECT_NE(format.store, nullptr) << slot;
        // Shared by all five; the edit grid is the tile's own size.
        EXPECT_EQ(format.getWidth, first.getWidth) << slot;
        EXPECT_EQ(format.getHeight, first.getHeight) << slot;
        EXPECT_EQ(format.getColumns, first.getColumns) << slot;
        EXPECT_EQ(format.getRows, first.getRows) << slot;
        EXPECT_EQ(format.tileBytes, first.tileBytes) << slot;
        EXPECT_EQ(format.lineBytes, first.lineBytes) << slot;
        EXPECT_EQ(format.pageBytes, first.pageBytes) << slot;
        EXPECT_EQ(format.setWidth, first.setWidth) << slot;
        EXPECT_EQ(format.setHeight, first.setHeight) << slot;
        EXPECT_EQ(format.setColumns, first.setColumns) << slot;
        EXPECT_EQ(format.setRows, first.setRows) << slot;
        EXPECT_EQ(format.getEditWidth, format.getWidth) << slot;
        EXPECT_EQ(format.getEditHeight, format.getHeight) << slot;
        EXPECT_EQ(format.helpPages, BuiltinHelpPages) << slot;
        for (int key = 0; key < FORMAT_KEYS; ++key) {
            EXPECT_EQ(format.keyCodes[key], 0) << slot;
            EXPECT_EQ(format.keyHandlers[key], nullptr) << slot;
        }
    }
    // Each format draws, picks and stores with its own codec.
    for (int a = 1; a <= 5; ++a)
        for (int b = a + 1; b <= 5; ++b) {
            EXPECT_NE(FormatTable[a].draw, FormatTable[b].draw) << a << " " << b;
            EXPECT_NE(FormatTable[a].store, FormatTable[b].store) << a << " " << b;
        }
    const uint8_t zero[sizeof(TileFormat)] = {};
    for (int slot : {0, 6, 7, 8, 9})
        EXPECT_EQ(std::memcmp(&FormatTable[slot], zero, sizeof zero), 0) << slot;
}

TEST_F(BuiltinFormatsTest, HelpIsOnePageOfFourteenLines)
{
    ASSERT_NE(BuiltinHelpPages[0], nullptr);
    EXPECT_EQ(BuiltinHelpPages[1], nullptr);
    const std::string page = BuiltinHelpPages[0];
    EXPECT_EQ(page.rfind("KELP v1.2 - Quick Help\n", 0), 0u);
    EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), 13);
    EXPECT_EQ(page.substr(page.size() - 21), ". - Increment columns");
}

TEST_F(BuiltinFormatsTest, SettersClampAndHeightSetsTheRows)
{
    const TileFormat& format = Use(1);
    struct Case {
        int height, tileHeight, tileRows;
    };
    for (const Case& c : {Case{0, 1, 160}, Case{-7, 1, 160}, Case{17, 16, 10}, Case{3, 3, 53},
                          Case{16, 16, 10}, Case{1, 1, 160}, Case{8, 8, 20}}) {
        TileRows = 99;
        format.setHeight(c.height);
        EXPECT_EQ(TileHeight, c.tileHeight) << c.height;
        EXPECT_EQ(TileRows, c.tileRows) << c.height;
    }
    struct Columns {
        int asked, columns;
    };
    for (const Columns& c : {Columns{-5, 1}, Columns{0, 1}, Columns{40, 16}, Columns{7, 7}}) {
        TileRows = 33;
        format.setColumns(c.asked);
        EXPECT_EQ(TileColumns, c.columns) << c.asked;
        EXPECT_EQ(TileRows, 33) << "the columns leave the rows alone";
    }
    format.setRows(500);
    EXPECT_EQ(TileRows, 500) << "rows are set as given";
    format.setWidth(3);
    EXPECT_EQ(TileWidth, 8) << "the width stays";
    EXPECT_EQ(format.getWidth(), 8);
}

// Byte counts follow the current format and the geometry: H x bits a tile,
// times the columns a line, times the rows a page.
TEST_F(BuiltinFormatsTest, ByteCountsFollowTheCurrentFormat)
{
    for (int slot = 1; slot <= 5; ++slot) {
        const TileFormat& format = Use(slot);
        TileHeight = 5;
        TileColumns = 3;
        TileRows = 7;
        EXPECT_EQ(format.tileBytes(), 5 * BUILTIN_BITS[slot]) << slot;
        EXPECT_EQ(format.lineBytes(), 15 * BUILTIN_BITS[slot]) << slot;
        EXPECT_EQ(format.pageBytes(), 105 * BUILTIN_BITS[slot]) << slot;
    }
    // The first slot's handlers answer for whichever format is current.
    CurrentFormat = 4;
    TileHeight = 8;
    EXPECT_EQ(FormatTable[1].tileBytes(), 64);
}

// What the screen must show after draw: the tile in column c and row r
// starts at RomOffset + (r x TileColumns + c) x tileBytes, drawn at
// (8c, r x TileHeight); bytes past the ROM's end show colour 0; nothing
// outside the tiles is written.
std::vector<uint8_t> ExpectedPage(int slot, const Bytes& rom)
{
    std::vector<uint8_t> screen(SCRATCH_BUFFER_SIZE, 0);
    const int tileSize = BUILTIN_BITS[slot] * TileHeight;
    for (int r = 0; r < TileRows; ++r)
        for (int c = 0; c < TileColumns; ++c) {
            const long start = RomOffset + static_cast<long>(r * TileColumns + c) * tileSize;
            Bytes tile(static_cast<size_t>(tileSize), 0);
            for (int i = 0; i < tileSize; ++i)
                if (start + i < static_cast<long>(rom.size()))
                    tile[static_cast<size_t>(i)] = rom[static_cast<size_t>(start + i)];
            for (int y = 0; y < TileHeight; ++y)
                for (int x = 0; x < 8; ++x)
                    screen[static_cast<size_t>((r * TileHeight + y) * CANVAS_STRIDE + c * 8 + x)] =
                        static_cast<uint8_t>(ReferencePixel(slot, tile.data(), TileHeight, x, y));
        }
    return screen;
}

TEST_F(BuiltinFormatsTest, DrawLaysThePageOutTileAfterTile)
{
    struct Geometry {
        int height, columns, offset;
    };
    const Bytes rom = RandomBytes(40000, 7);
    SetRom(rom);
    for (int slot = 1; slot <= 5; ++slot)
        for (const Geometry& g : {Geometry{8, 16, 0}, Geometry{8, 7, 3}, Geometry{16, 5, 1001},
                                  Geometry{16, 1, 64}, Geometry{3, 5, 37}, Geometry{1, 16, 9}}) {
            const TileFormat& format = Use(slot);
            format.setHeight(g.height);
            format.setColumns(g.columns);
            RomOffset = g.offset;
            std::fill(ScreenPixels().begin(), ScreenPixels().end(), 0);
            format.draw();
            ASSERT_EQ(ScreenPixels(), ExpectedPage(slot, rom))
                << BUILTIN_NAMES[slot] << " height " << g.height << " columns " << g.columns;
        }
}

// On a screen that is not clear, a page leaves each pixel as the format's
// row decoder does: 2 and 4 planes shift the old byte up, the others replace
// it.
TEST_F(BuiltinFormatsTest, DrawTreatsOldPixelsAsTheRowDecodersDo)
{
    using Decoder = void (*)(int32_t, int32_t, int32_t, const uint8_t*, uint8_t*);
    constexpr Decoder DECODERS[6] = {nullptr, UnpackRows1, UnpackRows2, UnpackRows4, UnpackRows8,
                                     CopyRowsMode7};
    SetRom(RandomBytes(30000, 9));
    const Bytes old = RandomBytes(SCRATCH_BUFFER_SIZE, 10);
    for (int slot = 1; slot <= 5; ++slot)
        for (int height : {8, 16, 5}) {
            const TileFormat& format = Use(slot);
            format.setHeight(height);
            format.setColumns(7);
            RomOffset = 11;
            Bytes expected = old;
            const int size = BUILTIN_BITS[slot] * height;
            for (int r = 0; r < TileRows; ++r)
                for (int c = 0; c < TileColumns; ++c)
                    DECODERS[slot](c * 8, r * height, height, RomData + RomOffset + (r * 7 + c) * size,
                                   expected.data());
            ScreenPixels() = old;
            format.draw();
            ASSERT_EQ(ScreenPixels(), expected) << BUILTIN_NAMES[slot] << " height " << height;
        }
}

// A ROM shorter than a page, an offset whose page runs past the end, a
// zero-length ROM: what lies past the end shows colour 0, and nothing past
// the block is read (the block is exactly the ROM's size).
TEST_F(BuiltinFormatsTest, DrawPastTheEndShowsColourZero)
{
    struct Case {
        size_t romSize;
        int offset;
    };
    for (int slot = 1; slot <= 5; ++slot)
        for (const Case& c : {Case{100, 0}, Case{0, 0}, Case{5000, 4990}, Case{300, 301}}) {
            const Bytes rom = RandomBytes(c.romSize, static_cast<uint32_t>(slot));
            SetRom(rom);
            Use(slot);
            RomOffset = c.offset;
            std::fill(ScreenPixels().begin(), ScreenPixels().end(), 0);
            FormatTable[slot].draw();
            ASSERT_EQ(ScreenPixels(), ExpectedPage(slot, rom))
                << BUILTIN_NAMES[slot] << " ROM " << c.romSize << " offset " << c.offset;
        }
}

// A page taller than the screen (rows are set unclamped) stops at the
// screen's last whole tile row.
TEST_F(BuiltinFormatsTest, DrawStaysOnTheScreen)
{
    SetRom(RandomBytes(70000, 3));
    const TileFormat& format = Use(5);
    format.setHeight(16);
    format.setRows(1000);
    std::fill(ScreenPixels().begin(), ScreenPixels().end(), 0);
    format.draw();
    TileRows = 12;  // 192 rows of pixels: the last whole tile row
    EXPECT_EQ(ScreenPixels(), ExpectedPage(5, Rom()));
}

// Decoding is the exact inverse of encoding, in every format at every
// height: a picked tile stored unchanged leaves the ROM as it was, and a
// tile within maxColor stored and picked comes back; a store touches only
// its own tile's bytes, and a pick only the tile's corner of the edit tile.
TEST_F(BuiltinFormatsTest, PickAndStoreAreExactInverses)
{
    std::mt19937 generator(1234);
    for (int slot = 1; slot <= 5; ++slot)
        for (int height = 1; height <= 16; ++height) {
            // Room for a whole page of the largest tiles past the offset.
            const Bytes rom = RandomBytes(20480 + 50, static_cast<uint32_t>(slot * 16 + height));
            SetRom(rom);
            const TileFormat& format = Use(slot);
            format.setHeight(height);
            format.setColumns(1 + static_cast<int>(generator() % 16));
            RomOffset = static_cast<int>(generator() % 50);
            const int column = static_cast<int>(generator() % static_cast<unsigned>(TileColumns));
            const int row = static_cast<int>(generator() % static_cast<unsigned>(TileRows));
            const int x = column * 8 + static_cast<int>(generator() % 8);
            const int y = row * height + static_cast<int>(generator() % static_cast<unsigned>(height));
            const std::string where = std::string(BUILTIN_NAMES[slot]) + " height " + std::to_string(height);

            uint8_t tile[EDIT_TILE_SIZE];
            std::memset(tile, 0xEE, sizeof tile);
            format.pick(x, y, tile);
            ASSERT_EQ(SelectedColumn, column) << where;
            ASSERT_EQ(SelectedRow, row) << where;
            const long start = RomOffset + static_cast<long>(row * TileColumns + column) * format.tileBytes();
            for (int r = 0; r < 16; ++r)
                for (int j = 0; j < 16; ++j) {
                    const int expected = (r < height && j < 8)
                                             ? ReferencePixel(slot, rom.data() + start, height, j, r)
                                             : 0xEE;
                    ASSERT_EQ(tile[r * 16 + j], expected) << where << " pixel " << j << ", " << r;
                }
            format.store(tile);
            ASSERT_EQ(Rom(), rom) << where << ": pick then store changed the ROM";

            uint8_t painted[EDIT_TILE_SIZE] = {};
            for (int r = 0; r < height; ++r)
                for (int j = 0; j < 8; ++j)
                    painted[r * 16 + j] = static_cast<uint8_t>(generator() % (BUILTIN_MAX_COLOR[slot] + 1u));
            format.store(painted);
            Bytes changed = Rom();
            const long size = format.tileBytes();
            for (long i = 0; i < static_cast<long>(rom.size()); ++i) {
                if (i < start || i >= start + size) {
                    ASSERT_EQ(changed[static_cast<size_t>(i)], rom[static_cast<size_t>(i)])
                        << where << ": store wrote byte " << i << " outside its tile";
                }
            }
            uint8_t back[EDIT_TILE_SIZE] = {};
            format.pick(x, y, back);
            for (int i = 0; i < EDIT_TILE_SIZE; ++i)
                ASSERT_EQ(back[i], painted[i]) << where << " byte " << i;
        }
}

// Points outside the shown tiles deselect and leave the tile alone; a store
// with nothing selected writes nothing.
TEST_F(BuiltinFormatsTest, PicksOutsideTheShownTilesDeselect)
{
    struct Case {
        const char* what;
        int height, columns, x, y;
    };
    const Case cases[] = {
        {"column 15 of 10", 8, 10, 120, 5},
        {"row 53 of 53 (height 3)", 3, 16, 0, 159},
        {"left of the tiles", 8, 16, -1, 0},
        {"above the tiles", 8, 16, 0, -8},
    };
    const Bytes rom = RandomBytes(4096, 5);
    SetRom(rom);
    for (const Case& c : cases) {
        const TileFormat& format = Use(3);
        format.setHeight(c.height);
        format.setColumns(c.columns);
        SelectedColumn = 2;
        SelectedRow = 2;
        uint8_t tile[EDIT_TILE_SIZE];
        std::memset(tile, 0x77, sizeof tile);
        format.pick(c.x, c.y, tile);
        EXPECT_EQ(SelectedColumn, -1) << c.what;
        EXPECT_EQ(SelectedRow, -1) << c.what;
        for (uint8_t pixel : tile)
            ASSERT_EQ(pixel, 0x77) << c.what;
        const uint8_t painted[EDIT_TILE_SIZE] = {1, 2, 3};
        format.store(painted);
        EXPECT_EQ(Rom(), rom) << c.what;
    }
    // Either half of the selection negative is no selection.
    SelectedColumn = 0;
    SelectedRow = -1;
    const uint8_t painted[EDIT_TILE_SIZE] = {1, 2, 3};
    FormatTable[1].store(painted);
    EXPECT_EQ(Rom(), rom);
}

// A tile that runs past the ROM's end: the pick shows colour 0 for what lies
// past it, and the store writes only the bytes inside (the block is exactly
// the ROM's size).
TEST_F(BuiltinFormatsTest, TilesPastTheEndReadZeroAndWriteOnlyInside)
{
    for (size_t romSize : {size_t{0}, size_t{20}, size_t{33}}) {
        const Bytes rom = RandomBytes(romSize, 11);
        SetRom(rom);
        const TileFormat& format = Use(3);  // 32-byte tiles at height 8
        format.setHeight(8);
        RomOffset = 0;
        uint8_t tile[EDIT_TILE_SIZE] = {};
        format.pick(9, 2, tile);  // the second tile: bytes 32-63
        ASSERT_EQ(SelectedColumn, 1);
        Bytes second(32, 0);
        for (size_t i = 32; i < romSize; ++i)
            second[i - 32] = rom[i];
        for (int r = 0; r < 8; ++r)
            for (int j = 0; j < 8; ++j)
                ASSERT_EQ(tile[r * 16 + j], ReferencePixel(3, second.data(), 8, j, r)) << romSize;

        uint8_t painted[EDIT_TILE_SIZE];
        std::memset(painted, 15, sizeof painted);
        format.pick(0, 0, tile);
        format.store(painted);
        Bytes expected = rom;
        for (size_t i = 0; i < romSize && i < 32; ++i)
            expected[i] = 0xFF;
        EXPECT_EQ(Rom(), expected) << romSize;
    }
}

}  // namespace
