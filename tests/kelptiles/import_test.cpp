// kelptiles import through the built program: a picture exported and
// imported again changes no byte; a picture edited outside imports into
// exactly the bytes an independent encoder gives, whether it comes back
// indexed or as RGB, in any of the kinds of PNG paint programs save; a dry
// run only counts.
#include <algorithm>
#include <string>
#include <vector>

#include "kelptiles/tiles_run.h"
#include "platform/vga_default_palette.h"

namespace {

using Colors = std::vector<std::array<uint8_t, 3>>;

// The picture's own colours, as the display shows the start-up palette.
Colors StartUpShown()
{
    Colors colors;
    for (const DacColor& c : VGA_DEFAULT_PALETTE)
        colors.push_back({uint8_t(c.red << 2 | c.red >> 4), uint8_t(c.green << 2 | c.green >> 4),
                          uint8_t(c.blue << 2 | c.blue >> 4)});
    return colors;
}

using Job = TilesJob;

// The ROM after storing the picture's tiles: each pixel of tiles 0 to
// `tiles` - 1 written into its tile's bits by the reference encoder.
Bytes StoredRom(Bytes rom, int slot, size_t offset, int tiles, int height, int columns, const Bytes& indexes)
{
    const size_t width = size_t(columns) * 8;
    const size_t tileBytes = size_t(height * BUILTIN_BITS[slot]);
    for (int i = 0; i < tiles; ++i)
        for (int r = 0; r < height; ++r)
            for (int j = 0; j < 8; ++j) {
                const size_t y = size_t(i / columns * height + r), x = size_t(i % columns * 8 + j);
                StoreReferencePixel(slot, &rom.at(offset + size_t(i) * tileBytes), height, j, r,
                                    indexes.at(y * width + x));
            }
    return rom;
}

// A few pixels of the picture painted with other colours within `maxColor`,
// in the first tile, somewhere inside and in the last one.
Bytes Painted(Bytes indexes, int maxColor, int width, int lastTileX, int lastTileY)
{
    const std::vector<std::array<int, 3>> strokes = {
        {0, 0, 1}, {7, 0, maxColor}, {3, 5, maxColor / 2}, {lastTileX + 7, lastTileY, 1}, {lastTileX, lastTileY, 0}};
    for (const auto& [x, y, value] : strokes) {
        uint8_t& pixel = indexes.at(size_t(y) * size_t(width) + size_t(x));
        pixel = uint8_t(pixel == value ? (value + 1) % (maxColor + 1) : value);
    }
    return indexes;
}

int ChangedBytes(const Bytes& a, const Bytes& b)
{
    int changed = 0;
    for (size_t i = 0; i < a.size(); ++i)
        changed += a[i] != b[i];
    return changed;
}

const char* const FORMATS[] = {"", "1BPP", "2BPP", "4BPP", "8BPP", "MODE7"};

// Export then import of the same picture changes no byte, for each
// built-in format and heights 1, 8 and 16, with and without a last row
// filled out with colour 0: the file is not even written again.
TEST(KelptilesImport, ExportThenImportChangesNoByte)
{
    Job job(RandomRom(0x3001, 61));
    for (int slot = 1; slot <= 5; ++slot)
        for (int height : {1, 8, 16})
            for (const std::vector<std::string>& layout :
                 {std::vector<std::string>{"--offset", "7", "--tiles", "45", "--columns", "7"},
                  std::vector<std::string>{"--offset", "3"}}) {
                std::vector<std::string> options{"--format", FORMATS[slot], "--height", std::to_string(height)};
                options.insert(options.end(), layout.begin(), layout.end());
                const std::string name = std::string(FORMATS[slot]) + " H" + std::to_string(height) + " " +
                                         layout[0] + " " + layout[1];
                ProgramRun exported = job.Run("export", options);
                ASSERT_EQ(exported.status, 0) << name << ": " << exported.err;
                const auto before = std::filesystem::last_write_time(job.romPath);
                ProgramRun imported = job.Run("import", options);
                ASSERT_EQ(imported.status, 0) << name << ": " << imported.err;
                EXPECT_EQ(imported.out, job.romPath + ": no tile changed; the file is as it was.\n") << name;
                ASSERT_EQ(ReadBytes(job.romPath), job.rom) << name;
                EXPECT_EQ(std::filesystem::last_write_time(job.romPath), before) << name;
            }
}

// A picture edited outside (a few pixels changed) imports into exactly the
// bytes the reference encoder gives, and the counts say what changed.
TEST(KelptilesImport, AnEditedPictureImportsIntoTheReferenceEncodersBytes)
{
    for (int slot = 1; slot <= 5; ++slot) {
        Job job(RandomRom(0x2000, 67 + slot));
        const std::vector<std::string> options = {"--format", FORMATS[slot], "--offset", "101", "--tiles", "30",
                                                  "--columns", "8", "--height", "5"};
        ASSERT_EQ(job.Run("export", options).status, 0);
        const PngFile exported = job.Picture();
        const Bytes painted = Painted(exported.bytes, BUILTIN_MAX_COLOR[slot], 64, 5 * 8, 3 * 5);
        TestPicture picture = IndexedTestPicture(64, 20, painted);
        ASSERT_TRUE(WriteTestPng(job.pngPath, picture));
        ProgramRun run = job.Run("import", options);
        ASSERT_EQ(run.status, 0) << FORMATS[slot] << ": " << run.err;
        const Bytes expected = StoredRom(job.rom, slot, 0x101, 30, 5, 8, painted);
        EXPECT_EQ(ReadBytes(job.romPath), expected) << FORMATS[slot];
        EXPECT_EQ(run.out, job.romPath + ": 3 tiles (" + std::to_string(ChangedBytes(job.rom, expected)) +
                               " bytes) changed.\n")
            << FORMATS[slot];
    }
}

// --dry-run counts what would change and writes nothing.
TEST(KelptilesImport, ADryRunCountsAndWritesNothing)
{
    Job job(RandomRom(0x1000, 71));
    const std::vector<std::string> options = {"--format", "2BPP"};
    ASSERT_EQ(job.Run("export", options).status, 0);
    Bytes indexes = job.Picture().bytes;
    indexes[0] = uint8_t(indexes[0] ^ 1);
    indexes[8 * 128 + 9] = uint8_t(indexes[8 * 128 + 9] ^ 2);
    ASSERT_TRUE(WriteTestPng(job.pngPath, IndexedTestPicture(128, int(indexes.size() / 128), indexes)));
    std::vector<std::string> dry = options;
    dry.push_back("--dry-run");
    ProgramRun run = job.Run("import", dry);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, job.pngPath + ": its palette is the one export writes: its indexes are the colours.\n" +
                           job.romPath + ": 2 tiles (2 bytes) would change; nothing was written.\n");
    EXPECT_EQ(ReadBytes(job.romPath), job.rom);
}

// The same edited picture saved as each kind of PNG a paint program may
// write imports into the same bytes: an RGB picture's colours are the
// palette's (the first entry of a colour wins), whatever the bit depth,
// alpha, interlacing or grey.
TEST(KelptilesImport, EveryKindOfPngOfThePictureImportsAlike)
{
    Job job(RandomRom(0x2000, 73));
    const std::vector<std::string> options = {"--format", "8BPP", "--columns", "4", "--tiles", "8"};
    ASSERT_EQ(job.Run("export", options).status, 0);
    const Colors shown = StartUpShown();
    // Grey entries only (the default palette's grey ramp, 16-31, and
    // black), so that the grey picture can say them too. Some of them are
    // also entries of the first sixteen colours (16 is the black of 0, 31
    // the white of 15, and 248 black again): those read back as the first.
    Bytes indexes(32 * 16);
    for (size_t i = 0; i < indexes.size(); ++i)
        indexes[i] = uint8_t(i % 7 == 0 ? 248 : i % 3 == 0 ? 0 : 16 + (i * 5) % 16);
    Bytes stored = indexes;
    for (uint8_t& index : stored)
        index = uint8_t(std::find(shown.begin(), shown.end(), shown[index]) - shown.begin());
    const Bytes expected = StoredRom(job.rom, 4, 0, 8, 8, 4, stored);

    TestPicture rgb = RgbPicture(32, 16, indexes, shown);
    TestPicture rgba = rgb;
    rgba.colorType = PNG_COLOR_TYPE_RGBA;
    rgba.samples.clear();
    TestPicture rgb16 = rgb;
    rgb16.bitDepth = 16;
    rgb16.samples.clear();
    TestPicture grey = rgb;
    grey.colorType = PNG_COLOR_TYPE_GRAY;
    grey.samples.clear();
    for (size_t i = 0; i < indexes.size(); ++i) {
        const auto& c = shown[indexes[i]];
        rgba.samples.insert(rgba.samples.end(), {c[0], c[1], c[2], uint8_t(i % 256)});
        rgb16.samples.insert(rgb16.samples.end(), {c[0], c[0], c[1], c[1], c[2], c[2]});
        grey.samples.push_back(c[0]);
    }
    TestPicture interlaced = IndexedTestPicture(32, 16, stored);
    interlaced.interlaced = true;
    const std::vector<std::pair<const char*, TestPicture>> kinds = {
        {"RGB", rgb}, {"RGBA", rgba}, {"RGB 16-bit", rgb16}, {"grey", grey}, {"interlaced indexed", interlaced}};
    for (const auto& [kind, picture] : kinds) {
        WriteBytes(job.romPath, job.rom);
        ASSERT_TRUE(WriteTestPng(job.pngPath, picture)) << kind;
        ProgramRun run = job.Run("import", options);
        ASSERT_EQ(run.status, 0) << kind << ": " << run.err;
        EXPECT_EQ(ReadBytes(job.romPath), expected) << kind;
    }
}

// An indexed picture of fewer bits a pixel, as a paint program saves a
// picture of 16 colours, holds the same indexes.
TEST(KelptilesImport, AFourBitPictureHoldsTheSameIndexes)
{
    Job job(RandomRom(0x800, 79));
    const std::vector<std::string> options = {"--format", "4BPP", "--tiles", "16"};
    ASSERT_EQ(job.Run("export", options).status, 0);
    Bytes indexes = job.Picture().bytes;
    for (size_t i = 0; i < indexes.size(); i += 13)
        indexes[i] = uint8_t((indexes[i] + 5) % 16);
    TestPicture picture = IndexedTestPicture(128, 8, indexes);
    picture.bitDepth = 4;
    picture.palette.resize(16);
    ASSERT_TRUE(WriteTestPng(job.pngPath, picture));
    ProgramRun run = job.Run("import", options);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(job.romPath), StoredRom(job.rom, 3, 0, 16, 8, 16, indexes));
}

// An RGB picture is read through the palette as kelp shows it: the
// --palette file, rotated by --rotation.
TEST(KelptilesImport, AnRgbPictureIsReadThroughTheRotatedPalette)
{
    Job job(RandomRom(0x1000, 83));
    Bytes words;
    for (int i = 0; i < 256; ++i) {
        const int w = i % 32 | (i / 32) << 5 | ((i * 7) % 32) << 10;
        words.push_back(uint8_t(w));
        words.push_back(uint8_t(w >> 8));
    }
    const std::string cg = job.folder / "colors.cg";
    WriteBytes(cg, words);
    Colors shown;
    for (int i = 0; i < 256; ++i) {
        const int w = words[size_t(2 * ((i + 32) % 256))] | words[size_t(2 * ((i + 32) % 256) + 1)] << 8;
        shown.push_back({ShownComponent(uint8_t((w & 31) << 3)), ShownComponent(uint8_t((w >> 5 & 31) << 3)),
                         ShownComponent(uint8_t((w >> 10 & 31) << 3))});
    }
    const std::vector<std::string> options = {"--format", "MODE7", "--tiles", "8", "--columns", "8",
                                              "--palette", cg, "--rotation", "32"};
    Bytes indexes(64 * 8);
    for (size_t i = 0; i < indexes.size(); ++i)
        indexes[i] = uint8_t(i * 37);
    ASSERT_TRUE(WriteTestPng(job.pngPath, RgbPicture(64, 8, indexes, shown)));
    ProgramRun run = job.Run("import", options);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(job.romPath), StoredRom(job.rom, 5, 0, 8, 8, 8, indexes));
}

// Without --columns the picture's width gives them; without --tiles its
// tiles up to the ROM's end are stored, the blank ones filling out its last
// row left out.
TEST(KelptilesImport, ThePictureGivesTheColumnsAndTheCount)
{
    Job job(RandomRom(0x1000 + 12, 89));
    ASSERT_EQ(job.Run("export", {"--format", "2BPP", "--offset", "4", "--columns", "5"}).status, 0);
    const PngFile exported = job.Picture();
    ASSERT_EQ(exported.width, 40u);
    Bytes indexes = exported.bytes;
    for (size_t i = 0; i < indexes.size(); i += 11)
        indexes[i] = uint8_t((indexes[i] + 1) % 4);
    // The last row's filling stays blank.
    const int tiles = 0x1008 / 16;
    for (int t = tiles; t < (tiles + 4) / 5 * 5; ++t)
        for (int r = 0; r < 8; ++r)
            for (int j = 0; j < 8; ++j)
                indexes[size_t(t / 5 * 8 + r) * 40 + size_t(t % 5 * 8 + j)] = 0;
    ASSERT_TRUE(WriteTestPng(job.pngPath, IndexedTestPicture(40, int(exported.height), indexes)));
    ProgramRun run = job.Run("import", {"--format", "2BPP", "--offset", "4"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(job.romPath), StoredRom(job.rom, 2, 4, tiles, 8, 5, indexes));
}

}  // namespace
