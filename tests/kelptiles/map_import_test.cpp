// kelptiles map import: a map exported, edited outside and imported changes
// exactly the tiles edited, each stored un-flipped and out of its row, and
// every cell that shows it shows the edit; what it refuses leaves the ROM
// byte for byte as it was.
#include "scene_maps.h"

namespace {

TestPicture AsTestPicture(const PngFile& png)
{
    TestPicture picture = IndexedTestPicture(int(png.width), int(png.height), png.bytes);
    picture.palette = png.palette;
    return picture;
}

// A scene ROM copied into the folder, and its map exported there.
struct ExportedMap {
    std::string rom;
    std::string png;
    PngFile picture;
};

ExportedMap ExportInto(const ScratchFolder& folder, const SceneMap& map)
{
    ExportedMap exported{folder / "game.sfc", folder / "map.png", {}};
    WriteBytes(exported.rom, ReadBytes(SceneRom(map)));
    const ProgramRun run = RunTiles(MapCommand("export", map, exported.rom, exported.png));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(ReadPngFile(exported.png.c_str(), &exported.picture));
    return exported;
}

// Paints the 8 x 8 block at (x0, y0) in colours of its cell's row, a
// pattern the tile holds nowhere.
void PaintBlock(const MapReading& reading, TestPicture* picture, int x0, int y0, int seed)
{
    const unsigned entry = reading.At(x0, y0).entry;
    const int colors = reading.bitsPerPixel == 8 ? 255 : (1 << reading.bitsPerPixel) - 1;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            picture->samples[size_t(y0 + y) * size_t(picture->width) + size_t(x0 + x)] =
                uint8_t(reading.ShownColor(entry, (x + 3 * y + seed) % colors + 1));
}

class SceneMapImportTest : public ::testing::TestWithParam<SceneMap> {};

TEST_P(SceneMapImportTest, AnEditedCellChangesItsTileAloneAndEveryCellShowingItFollows)
{
    const SceneMap& map = GetParam();
    ScratchFolder folder;
    const ExportedMap exported = ExportInto(folder, map);
    const Bytes before = ReadBytes(exported.rom);
    const MapReading old = ReadingOf(map, before);
    TestPicture edited = AsTestPicture(exported.picture);
    const int x0 = 3 * old.Cell(), y0 = 2 * old.Cell();
    PaintBlock(old, &edited, x0, y0, 1);
    ASSERT_TRUE(WriteTestPng(folder / "edited.png", edited));

    const ProgramRun run = RunTiles(MapCommand("import", map, exported.rom, folder / "edited.png"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(": 1 tile ("), std::string::npos) << run.out;
    const Bytes after = ReadBytes(exported.rom);
    const int tile = old.At(x0, y0).tile;
    const size_t start = old.TileAt(tile), end = start + size_t(8 * map.bitsPerPixel);
    for (size_t b = 0; b < after.size(); ++b) {
        if (b < start || b >= end) {
            ASSERT_EQ(after[b], before[b]) << "byte " << b << " outside tile " << tile << " changed";
        }
    }

    // The tile holds the edit un-flipped, out of its row; re-exported, every
    // pixel that shows the tile shows it, every other pixel is as it was.
    const MapReading now = ReadingOf(map, after);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const MapReading::Shown shown = now.At(x0 + x, y0 + y);
            ASSERT_EQ(now.ShownColor(shown.entry, now.StoredPixel(tile, shown.tx, shown.ty)),
                      edited.samples[size_t(y0 + y) * size_t(edited.width) + size_t(x0 + x)]);
        }
    const std::string again = folder / "again.png";
    ASSERT_EQ(RunTiles(MapCommand("export", map, exported.rom, again)).status, 0);
    PngFile reexported;
    ASSERT_TRUE(ReadPngFile(again.c_str(), &reexported));
    int following = 0;
    for (uint32_t y = 0; y < reexported.height; ++y)
        for (uint32_t x = 0; x < reexported.width; ++x) {
            const MapReading::Shown shown = now.At(int(x), int(y));
            const int expected = shown.tile == tile ? now.ShownColor(shown.entry, now.StoredPixel(tile, shown.tx, shown.ty))
                                                    : IndexAt(exported.picture, int(x), int(y));
            following += shown.tile == tile;
            ASSERT_EQ(IndexAt(reexported, int(x), int(y)), expected) << "pixel (" << x << ", " << y << ")";
        }
    EXPECT_GT(following, 64) << "the tile shows in more cells than the edited one";
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneMapImportTest, ::testing::ValuesIn(SCENE_MAPS),
                         [](const auto& info) { return std::string(info.param.scene); });

// Two blocks of the picture that show one tile, not the block at (x0, y0).
struct TwoBlocks {
    int x0, y0, x1, y1;
};
TwoBlocks BlocksOfOneTile(const MapReading& reading, int width)
{
    const int tile = reading.At(0, 0).tile;
    for (int y = 0; y < 256; y += 8)
        for (int x = 8; x < width; x += 8)
            if (reading.At(x, y).tile == tile)
                return {0, 0, x, y};
    ADD_FAILURE() << "no second block shows tile " << tile;
    return {};
}

// The refusals name the pixel or the cells at fault and write nothing.
TEST(MapImportRefusalsTest, NamedAndNothingWritten)
{
    const SceneMap& map = SCENE_MAPS[0];  // m1_bg1: 4BPP, every palette row, flips
    ScratchFolder folder;
    const ExportedMap exported = ExportInto(folder, map);
    const Bytes before = ReadBytes(exported.rom);
    const MapReading reading = ReadingOf(map, before);
    const TestPicture original = AsTestPicture(exported.picture);

    const TwoBlocks blocks = BlocksOfOneTile(reading, original.width);
    TestPicture twoEdits = original;
    PaintBlock(reading, &twoEdits, blocks.x0, blocks.y0, 1);
    PaintBlock(reading, &twoEdits, blocks.x1, blocks.y1, 2);

    TestPicture outsideRow = original;
    const unsigned entry = reading.At(16, 8).entry;
    const int wrong = ((int(entry >> 10 & 7) + 1) % 8) * 16 + 5;
    outsideRow.samples[size_t(9) * size_t(outsideRow.width) + 18] = uint8_t(wrong);

    TestPicture narrow = IndexedTestPicture(256, 256, Bytes(256 * 256, 0));

    struct Case {
        const char* name;
        const TestPicture* picture;
        std::string says;
    };
    const Case cases[] = {
        {"two cells edited differently", &twoEdits,
         "edited differently; edit every cell that shows it alike, or one alone"},
        {"a colour outside the row", &outsideRow,
         "pixel (18, 9) is colour " + std::to_string(wrong) + ", outside palette row " +
             std::to_string(entry >> 10 & 7)},
        {"the wrong size", &narrow, "is 256 x 256 pixels; the 64x32 map of 4BPP tiles is 512 x 256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteTestPng(folder / "edited.png", *c.picture));
        const ProgramRun run = RunTiles(MapCommand("import", map, exported.rom, folder / "edited.png"));
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(ReadBytes(exported.rom), before);
    }
    // Both cells are named, by cell and pixel.
    ASSERT_TRUE(WriteTestPng(folder / "edited.png", twoEdits));
    const ProgramRun run = RunTiles(MapCommand("import", map, exported.rom, folder / "edited.png"));
    EXPECT_NE(run.err.find("cell (0, 0) at pixel (0, 0)"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("cell (" + std::to_string(blocks.x1 / 8) + ", " + std::to_string(blocks.y1 / 8) +
                           ") at pixel (" + std::to_string(blocks.x1) + ", " + std::to_string(blocks.y1) + ")"),
              std::string::npos)
        << run.err;
}

// --dry-run names each tile that would change and where, and writes
// nothing; the same picture imported unedited changes nothing.
TEST(MapImportRefusalsTest, DryRunListsTheTilesAndWritesNothing)
{
    const SceneMap& map = SCENE_MAPS[2];  // m1_bg3: 2BPP
    ScratchFolder folder;
    const ExportedMap exported = ExportInto(folder, map);
    const Bytes before = ReadBytes(exported.rom);
    const MapReading reading = ReadingOf(map, before);

    ProgramRun run = RunTiles(MapCommand("import", map, exported.rom, exported.png));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, exported.rom + ": no tile changed; the file is as it was.\n");

    TestPicture edited = AsTestPicture(exported.picture);
    PaintBlock(reading, &edited, 40, 16, 1);
    ASSERT_TRUE(WriteTestPng(folder / "edited.png", edited));
    std::vector<std::string> arguments = MapCommand("import", map, exported.rom, folder / "edited.png");
    arguments.push_back("--dry-run");
    run = RunTiles(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    const int tile = reading.At(40, 16).tile;
    char line[96];
    std::snprintf(line, sizeof line, ": tile %03X at %06zX would change (cell (5, 2) at pixel (40, 16)).\n", tile,
                  reading.TileAt(tile));
    EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(": 1 tile ("), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("would change; nothing was written."), std::string::npos) << run.out;
    EXPECT_EQ(ReadBytes(exported.rom), before);
}

// An RGB picture, as a paint program that drops the palette saves it:
// imported unedited it changes nothing, though palette rows share colours;
// a block painted in its row's colours changes its tile alone.
TEST(MapImportRefusalsTest, RgbPictureChangesOnlyWhatWasPainted)
{
    const SceneMap& map = SCENE_MAPS[0];
    ScratchFolder folder;
    const ExportedMap exported = ExportInto(folder, map);
    const Bytes before = ReadBytes(exported.rom);
    const MapReading reading = ReadingOf(map, before);
    const std::vector<std::array<uint8_t, 3>> colors = PngColors(exported.picture);
    ASSERT_TRUE(WriteTestPng(folder / "rgb.png", RgbPicture(512, 256, exported.picture.bytes, colors)));
    ProgramRun run = RunTiles(MapCommand("import", map, exported.rom, folder / "rgb.png"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, exported.rom + ": no tile changed; the file is as it was.\n");

    TestPicture indexed = AsTestPicture(exported.picture);
    PaintBlock(reading, &indexed, 64, 64, 3);
    ASSERT_TRUE(WriteTestPng(folder / "rgb.png", RgbPicture(512, 256, indexed.samples, colors)));
    run = RunTiles(MapCommand("import", map, exported.rom, folder / "rgb.png"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(": 1 tile ("), std::string::npos) << run.out;
    const Bytes after = ReadBytes(exported.rom);
    const size_t start = reading.TileAt(reading.At(64, 64).tile);
    for (size_t b = 0; b < after.size(); ++b) {
        if (b < start || b >= start + 32) {
            ASSERT_EQ(after[b], before[b]) << "byte " << b;
        }
    }
}

// What the ROM does not hold can only stay blank.
TEST(MapImportRefusalsTest, CellsPastTheRomsEndStayBlank)
{
    ScratchFolder folder;
    Bytes rom(0x1000, 0);
    for (int i = 0; i < 64; ++i) {
        rom[0xF80 + 2 * size_t(i)] = uint8_t(i == 5 ? 0xFF : i);
        rom[0xF81 + 2 * size_t(i)] = uint8_t(i == 5 ? 0x03 : 0);
    }
    WriteBytes(folder / "small.sfc", rom);
    const std::vector<std::string> common = {"--map", "F80", "--tiles", "0", "--format", "2BPP"};
    struct Case {
        int x, y;
        const char* says;
    };
    const Case cases[] = {
        {0, 100, "the cell (0, 12) at pixel (0, 96) lies past the end of"},
        {40, 0, "the cell (5, 0) at pixel (40, 0) shows tile 3FF, which lies past the end of"},
    };
    for (const Case& c : cases) {
        Bytes pixels(256 * 256, 0);
        pixels[size_t(c.y) * 256 + size_t(c.x)] = 3;
        ASSERT_TRUE(WriteTestPng(folder / "map.png", IndexedTestPicture(256, 256, pixels)));
        std::vector<std::string> arguments = {"map", "import", folder / "small.sfc", folder / "map.png"};
        arguments.insert(arguments.end(), common.begin(), common.end());
        const ProgramRun run = RunTiles(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(ReadBytes(folder / "small.sfc"), rom);
    }
}

}  // namespace
