// The five formats kelp ships, as the build puts them beside the binary,
// loaded in-process: their geometry, their help, and pick and store that
// give back what they were given.
#include <string>
#include <vector>

#include "editor/extensions/extension_build.h"

namespace {

// What one format must report. The values follow from its bits per pixel: at 2 bits an 8 x 8 tile
// takes 64 x 2 / 8 = 16 bytes and its highest colour is 3.
struct Shipped {
    const char* file;
    const char* name;
    int tileBytes;
    int maxColor;
};

// The test parameter indexes this table, so its length and the Range at the end must agree.
const Shipped SHIPPED[] = {
    {"nes2bpp.ext", "NES 2BPP", 16, 3},  {"snes3bpp.ext", "SNES 3BPP", 24, 7}, {"gba4bpp.ext", "GBA 4BPP", 32, 15},
    {"gen4bpp.ext", "GEN 4BPP", 32, 15}, {"sms4bpp.ext", "SMS 4BPP", 32, 15},
};

class ShippedFormatsTest : public ExtensionTest, public ::testing::WithParamInterface<int> {
protected:
    const Shipped& Format() const { return SHIPPED[GetParam()]; }

    // Puts the format in slot 6, the first one after the built-ins, and makes it current. Call it
    // before using any handler.
    const TileFormat& Loaded()
    {
        EXPECT_NE(Load(std::string(KELP_BINARY_DIR "/") + Format().file), nullptr);
        CurrentFormat = 6;
        return FormatTable[6];
    }
};

TEST_P(ShippedFormatsTest, GeometryIsFixedTilesOfItsOwnColumns)
{
    const TileFormat& format = Loaded();
    EXPECT_STREQ(format.name, Format().name);
    EXPECT_EQ(format.maxColor, Format().maxColor);
    EXPECT_EQ(format.getWidth(), 8);
    EXPECT_EQ(format.getHeight(), 8);
    EXPECT_EQ(format.getEditWidth(), 8);
    EXPECT_EQ(format.getEditHeight(), 8);
    EXPECT_EQ(format.getRows(), 20);
    // A built-in format would take this height and change its rows to 53.
    format.setHeight(3);
    EXPECT_EQ(format.getHeight(), 8) << "the height stays 8";
    EXPECT_EQ(format.getRows(), 20);
    struct Columns {
        int asked, kept;
    };
    // Column requests are clamped to 1-16, and the byte counts must use the kept value: NES at 5
    // columns gives 80 bytes a line and 1600 a page.
    for (Columns c : {Columns{5, 5}, {0, 1}, {-7, 1}, {17, 16}, {16, 16}, {1, 1}}) {
        format.setColumns(c.asked);
        EXPECT_EQ(format.getColumns(), c.kept) << c.asked;
        EXPECT_EQ(format.tileBytes(), Format().tileBytes);
        EXPECT_EQ(format.lineBytes(), Format().tileBytes * c.kept);
        EXPECT_EQ(format.pageBytes(), Format().tileBytes * c.kept * 20);
    }
    // The last request was 1, so a format that wrote to the shared variable would leave 1 here.
    EXPECT_EQ(TileColumns, 16) << "the format's columns are its own";
    ASSERT_NE(format.helpPages, nullptr);
    // rfind from position 0 matches only a prefix.
    EXPECT_EQ(std::string(format.helpPages[0]).rfind(Format().name, 0), 0u) << format.helpPages[0];
    ASSERT_NE(format.helpPages[1], nullptr);
    // Kelp's own page follows the format's, then a null ends the list.
    EXPECT_STREQ(format.helpPages[1], BuiltinHelpPages[0]);
    EXPECT_EQ(format.helpPages[2], nullptr);
}

// Picking a tile and storing it unchanged leaves the ROM as it was; storing
// any pixels within the format's colours and picking them again gives them
// back. A pick beside the shown tiles selects nothing, and store then
// writes nothing.
TEST_P(ShippedFormatsTest, PickAndStoreRoundTrip)
{
    const Bytes rom = RandomBytes(0x10000, 131 + GetParam());
    SetRom(rom);
    const TileFormat& format = Loaded();
    RomOffset = 0x100;
    format.setColumns(12);
    // First, middle and last of the 12 columns and 20 rows.
    for (int column : {0, 5, 11})
        for (int row : {0, 9, 19}) {
            uint8_t tile[EDIT_TILE_SIZE] = {};
            format.pick(8 * column + 3, 8 * row + 7, tile);
            // store takes no position: it writes to the tile the last pick selected.
            format.store(tile);
            ASSERT_EQ(Rom(), rom) << column << ", " << row;
        }
    const Bytes pixels = RandomBytes(EDIT_TILE_SIZE, 137);
    uint8_t painted[EDIT_TILE_SIZE] = {};
    // The edit tile is 16 pixels wide and the 8 x 8 tile fills its top left corner. The rest stays
    // 0 so whole buffers can be compared.
    for (int i = 0; i < EDIT_TILE_SIZE; ++i)
        painted[i] = (i % 16 < 8 && i / 16 < 8) ? pixels[size_t(i)] % (Format().maxColor + 1) : 0;
    uint8_t tile[EDIT_TILE_SIZE] = {};
    // Only selects the tile; its pixels are discarded.
    format.pick(8 * 7, 8 * 4, tile);
    format.store(painted);
    std::memset(tile, 0, sizeof tile);
    // The opposite corner of the same tile, so it must select the same bytes.
    format.pick(8 * 7 + 7, 8 * 4 + 7, tile);
    EXPECT_EQ(Bytes(tile, tile + EDIT_TILE_SIZE), Bytes(painted, painted + EDIT_TILE_SIZE));
    const Bytes stored = Rom();
    // Tile 4 x 12 + 7 = 55; for NES it starts at 256 + 55 x 16 = 1136.
    const size_t start = 0x100 + size_t(4 * 12 + 7) * size_t(Format().tileBytes);
    for (size_t i = 0; i < stored.size(); ++i) {
        if (i < start || i >= start + size_t(Format().tileBytes)) {
            ASSERT_EQ(stored[i], rom[i]) << "byte " << i << " is outside the tile";
        }
    }

    std::memset(tile, 7, sizeof tile);
    // x = 96 is the first pixel right of the 12 columns.
    format.pick(8 * 12, 10, tile);
    for (uint8_t pixel : tile)
        ASSERT_EQ(pixel, 7) << "a pick beside the tiles leaves the tile alone";
    format.store(painted);
    EXPECT_EQ(Rom(), stored);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedFormatsTest, ::testing::Range(0, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name = SHIPPED[info.param].name;
                             // Test names may not hold spaces.
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
