// Every picture kelptiles import refuses, and every ROM it cannot write:
// each with its one-line message naming the reason and the first offending
// pixel or tile, status 1, the ROM file byte for byte as it was and nothing
// left beside it.
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "kelptiles/tiles_run.h"

namespace {

namespace fs = std::filesystem;

// A 4 KiB ROM: 128 tiles of 4BPP, which export as 16 x 8 tiles, 128 x 64
// pixels.
struct Refusal {
    // GoogleTest takes it as the end of the test's name, so it holds letters and digits alone and
    // no two rows share one.
    const char* name;
    // Makes the picture at `png` (and anything else the case needs).
    std::function<void(const std::string& png, const std::string& folder)> make;
    // Words added to the end of the import command line, after the format the test gives itself.
    std::vector<std::string> options;
    // The message after "kelptiles: ", with {png} and {rom} for the paths.
    std::string message;
};

// Puts the paths in for the marks, one mark after the other, searching again from the start after
// each replacement until none is left. The loop ends only because a path does not itself contain
// the mark it replaces.
std::string Filled(std::string text, const std::string& png, const std::string& rom)
{
    for (const auto& [mark, path] : {std::pair<std::string, std::string>{"{png}", png}, {"{rom}", rom}})
        for (size_t at; (at = text.find(mark)) != std::string::npos;)
            text.replace(at, mark.size(), path);
    return text;
}

// An indexed picture `width` x `height` of colour 1, with `set` applied.
std::function<void(const std::string&, const std::string&)> Indexed(
    int width, int height, const std::function<void(Bytes&)>& set = [](Bytes&) {})
{
    // Captured by value: the maker runs inside a test, long after Indexed has returned and its
    // arguments are gone. ASSERT_TRUE leaves only this function when it fails; the test that
    // called it goes on.
    return [=](const std::string& png, const std::string&) {
        // Colour 1 rather than 0, because colour 0 may stand as mere filling in the last row and
        // would not count as tiles too many.
        Bytes indexes(size_t(width) * size_t(height), 1);
        set(indexes);
        ASSERT_TRUE(WriteTestPng(png, IndexedTestPicture(width, height, indexes)));
    };
}

std::function<void(const std::string&, const std::string&)> Written(const Bytes& bytes)
{
    // The bytes are copied into the maker, since the callers in the table pass temporaries.
    return [=](const std::string& png, const std::string&) { WriteBytes(png, bytes); };
}

// The first `keep` bytes of a whole 128 x 64 picture.
Bytes CutPicture(size_t keep)
{
    // The folder is only needed until the file has been read back; what is returned lives in
    // memory.
    ScratchFolder folder;
    Bytes indexes(128 * 64);
    // Steps of 7 modulo 16 run 0, 7, 14, 5, 12 and so on through all sixteen colours, so the
    // pixels vary yet none is above 15, the highest of 4BPP.
    for (size_t i = 0; i < indexes.size(); ++i)
        indexes[i] = uint8_t(i * 7 % 16);
    EXPECT_TRUE(WriteTestPng(folder / "whole.png", IndexedTestPicture(128, 64, indexes)));
    Bytes bytes = ReadBytes(folder / "whole.png");
    // The smaller of the two sizes, so that resize can only shorten: a `keep` beyond the end gives
    // the whole file, not one padded with zeros.
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

// A whole picture with one byte of its header chunk changed, so its CRC
// no longer holds.
Bytes DamagedPicture()
{
    Bytes bytes = CutPicture(1 << 20);
    // The 8 bytes of the PNG signature, 4 of chunk length and 4 of chunk type come to 16; the
    // width follows with its high byte first. 128 becomes 129 while the stored CRC stays as it
    // was.
    bytes[16 + 3] ^= 0x01;  // the width's low byte, inside IHDR
    return bytes;
}

// An RGB picture of the start-up palette's colour 1 (#0000AA), with one
// pixel of a colour no entry holds.
std::function<void(const std::string&, const std::string&)> RgbWithForeignPixel(int bitDepth)
{
    return [=](const std::string& png, const std::string&) {
        TestPicture picture;
        picture.width = 128;
        picture.height = 64;
        picture.colorType = PNG_COLOR_TYPE_RGB;
        picture.bitDepth = bitDepth;
        // Bytes a sample: 1 at 8 bits, 2 at 16.
        const int bytes = bitDepth / 8;
        for (int i = 0; i < 128 * 64; ++i) {
            // Row 37, column 70: the pixel (70, 37) that the messages of both RGB cases name.
            const bool foreign = i == 37 * 128 + 70;
            const Bytes rgb = foreign ? Bytes{0x12, 0x34, 0x57} : Bytes{0x00, 0x00, 0xAA};
            // At 16 bits each component is written twice, high byte first, so 0xAA becomes 0xAAAA,
            // the exact widening of the 8-bit value. The foreign pixel's low bytes are one more
            // than its high ones: 0x1213, 0x3435, 0x5758, which the message shows as
            // #121334355758.
            for (size_t c = 0; c < 3; ++c)
                for (int b = 0; b < bytes; ++b)
                    picture.samples.push_back(foreign && bitDepth == 16 && b == 1 ? uint8_t(rgb[c] + 1) : rgb[c]);
        }
        ASSERT_TRUE(WriteTestPng(png, picture));
    };
}

// Built on the first call and kept to the end of the program, so the test names, the number of
// tests and the tests themselves all read one table, and references into it stay valid.
const std::vector<Refusal>& Refusals()
{
    // The numbers follow from 4096 bytes at 32 a tile and 16 tiles a row. 128 x 80 pixels are 16 x
    // 10 = 160 tiles, and tile 128 opens row 8, at (0, 64). Offsets are hexadecimal: from 401,
    // 0x1000 - 0x401 = 3071 bytes are left, 95 whole tiles, and tile 95 is column 15 of row 5, at
    // (120, 40).
    static const std::vector<Refusal> refusals = {
        {"NotWholeTilesAcross", Indexed(130, 64), {},
         "{png}: 130 x 64 pixels are no whole number of 8 x 8 tiles."},
        {"NotWholeTilesDown", Indexed(128, 60), {"--height", "8"},
         "{png}: 128 x 60 pixels are no whole number of 8 x 8 tiles."},
        {"MoreTilesThanTheRomHolds", Indexed(128, 80), {},
         "{png} holds 160 tiles, more than the 128 whole 4BPP tiles {rom} holds from offset 000000 "
         "(tile 128 is at pixel (0, 64))."},
        {"MoreTilesThanTheRomHoldsFromTheOffset", Indexed(128, 64), {"--offset", "401"},
         "{png} holds 128 tiles, more than the 95 whole 4BPP tiles {rom} holds from offset 000401 "
         "(tile 95 is at pixel (120, 40))."},
        {"TheLastRowFilledWithMoreThanColour0",
         Indexed(128, 64, [](Bytes& p) {
             // From offset 100, 3840 bytes are left, which is 120 tiles: seven full rows and half
             // of the eighth. Tiles 120 to 127, from x 64 and y 56 on, are therefore filling and
             // get colour 0.
             for (size_t i = 0; i < p.size(); ++i)
                 p[i] = i / 128 >= 56 && i % 128 >= 64 ? 0 : 1;
             // The one pixel that breaks the filling: column 100 / 8 = 12 of row 60 / 8 = 7, so
             // tile 7 x 16 + 12 = 124.
             p[60 * 128 + 100] = 9;
         }),
         {"--offset", "100"},
         "{png}: pixel (100, 60) is colour 9 in tile 124, past the 120 whole 4BPP tiles {rom} holds from offset "
         "000100; only colour 0 may fill the last row."},
        {"MoreTilesThanTilesAsks", Indexed(128, 64), {"--tiles", "100"},
         "{png} holds 128 tiles, more than the 100 tiles of --tiles (tile 100 is at pixel (32, 48))."},
        {"FewerTilesThanTilesAsks", Indexed(128, 16), {"--tiles", "40"}, "{png} holds 32 tiles; --tiles asks for 40."},
        {"MoreThanAnyRowOfTiles", Indexed(8 * 4097, 8), {},
         "{png} is 32776 pixels wide, more than 4096 tiles a row."},
        {"ColumnsOtherThanThePictures", Indexed(128, 64), {"--columns", "8"},
         "{png} is 128 pixels wide; --columns 8 makes pictures 64 wide."},
        {"AnIndexAboveTheFormatsHighestColour",
         Indexed(128, 64, [](Bytes& p) {
             // 16 is the lowest index that 4BPP cannot hold.
             p[9 * 128 + 77] = 16;
             // A second bad pixel further down; the message must still name the one in row 9.
             p[30 * 128 + 2] = 200;
         }),
         {}, "{png}: pixel (77, 9) is colour 16, above 15, the highest of 4BPP."},
        {"AnIndexAbove2bppsHighestColour", Indexed(128, 32, [](Bytes& p) { p[3 * 128 + 5] = 4; }),
         {"--format", "2BPP"}, "{png}: pixel (5, 3) is colour 4, above 3, the highest of 2BPP."},
        {"AnRgbColourNotInThePalette", RgbWithForeignPixel(8), {},
         "{png}: pixel (70, 37) is #123457, a colour the palette does not hold."},
        {"A16BitColourNoPaletteColourGives", RgbWithForeignPixel(16), {},
         "{png}: pixel (70, 37) is #121334355758, a colour the palette does not hold."},
        {"NotAPng", Written(Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), {},
         "{png}: cannot be read as a PNG (Not a PNG file)."},
        {"APngCutShort", Written(CutPicture(400)), {}, "{png}: cannot be read as a PNG (Read Error)."},
        {"APngWhoseHeaderIsDamaged", Written(DamagedPicture()), {}, "{png}: cannot be read as a PNG (IHDR: CRC error)."},
        {"NoPicture", [](const std::string&, const std::string&) {}, {},
         "{png}: cannot be read as a PNG (No such file or directory)."},
        {"AFolderForAPicture", [](const std::string& png, const std::string&) { fs::create_directory(png); }, {},
         "{png}: cannot be read as a PNG (Is a directory)."},
        {"TilesPastTheRomsEnd", Indexed(128, 64), {"--tiles", "129"},
         "--tiles 129: {rom} holds 128 whole 4BPP tiles from offset 000000."},
        {"AnOffsetPastTheRomsEnd", Indexed(128, 64), {"--offset", "1001"},
         "--offset 001001 is past the end of {rom} (the file ends at 001000)."},
        {"NoWholeTileFromTheOffset", Indexed(128, 64), {"--offset", "FE1"},
         "{rom} holds no whole 4BPP tile from offset 000FE1 to its end."},
    };
    return refusals;
}

// The parameter is an index into Refusals().
class KelptilesRefusal : public ::testing::TestWithParam<size_t> {};

TEST_P(KelptilesRefusal, SaysWhyWithStatus1AndLeavesTheRomAsItWas)
{
    const Refusal& c = Refusals()[GetParam()];
    ScratchFolder folder;
    const std::string rom = folder / "rom.smc", png = folder / "tiles.png";
    const Bytes bytes = RandomRom(0x1000, 97);
    WriteBytes(rom, bytes);
    c.make(png, folder.Path().string());
    // Taken after the ROM is written and before the run. It shows up a rewrite with the same
    // bytes, which comparing the contents would miss.
    const auto written = fs::last_write_time(rom);
    std::vector<std::string> arguments{"import", rom, png, "--format", "4BPP"};
    // Placed after "--format 4BPP", so a case with a --format of its own gives the option twice;
    // the 2BPP case expects the later one to hold.
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    ProgramRun run = RunTiles(arguments);
    EXPECT_EQ(run.status, 1) << run.err;
    // The whole of standard error is compared, so a second line, such as the usage line, fails the
    // test too.
    EXPECT_EQ(run.err, "kelptiles: " + Filled(c.message, png, rom) + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadBytes(rom), bytes);
    EXPECT_EQ(fs::last_write_time(rom), written);
    // The picture may be absent, as in NoPicture; what fails is any third name in the folder.
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        EXPECT_TRUE(entry.path() == rom || entry.path() == png) << entry.path() << " was left behind";
}

// Refusals() is first called here, when GoogleTest registers the tests, so the cut and damaged
// pictures are made then; the makers run later, one in each test.
INSTANTIATE_TEST_SUITE_P(Refusals, KelptilesRefusal, ::testing::Range(size_t{0}, Refusals().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return Refusals()[info.param].name; });

// A ROM an ordinary user may not write: the import fails when it comes to
// the file, says so, and the file is as it was; a dry run of the same
// picture reads it and says what would change.
TEST(KelptilesImportWrite, AFileTheUserMayNotWriteIsLeftAsItWas)
{
    TilesFolder tiles;
    fs::permissions(tiles / "", fs::perms::all);
    const std::string rom = tiles / "rom.smc", png = tiles / "tiles.png";
    const Bytes bytes = RandomRom(0x1000, 101);
    WriteBytes(rom, bytes);
    Bytes indexes(128 * 64, 3);
    ASSERT_TRUE(WriteTestPng(png, IndexedTestPicture(128, 64, indexes)));
    fs::permissions(rom, fs::perms(0444));
    fs::permissions(png, fs::perms(0444));
    ProgramRun run = RunTiles({"import", rom, png, "--format", "4BPP"}, {}, tiles.Program(), true);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kelptiles: " + rom + " could not be written (Permission denied); it is as it was.\n");
    EXPECT_EQ(ReadBytes(rom), bytes);
    ProgramRun dry = RunTiles({"import", rom, png, "--format", "4BPP", "--dry-run"}, {}, tiles.Program(), true);
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_NE(dry.out.find("\n" + rom + ": 128 tiles ("), std::string::npos) << dry.out;
    for (const auto& entry : fs::directory_iterator(tiles / ""))
        EXPECT_NE(entry.path().extension(), ".partial") << entry.path();
}

// Export never writes over the ROM it reads, and a picture it cannot write
// leaves no file.
TEST(KelptilesExportWrite, APictureThatCannotBeWrittenLeavesNothing)
{
    ScratchFolder folder;
    const std::string rom = folder / "rom.smc";
    const Bytes bytes = RandomRom(0x400, 103);
    WriteBytes(rom, bytes);
    ProgramRun over = RunTiles({"export", rom, rom});
    EXPECT_EQ(over.status, 1);
    EXPECT_EQ(over.err, "kelptiles: " + rom + " is the ROM itself; the picture needs a name of its own.\n");
    EXPECT_EQ(ReadBytes(rom), bytes);
    // The folder "missing" is never made, so the picture cannot be created there.
    const std::string nowhere = folder / "missing/tiles.png";
    ProgramRun missing = RunTiles({"export", rom, nowhere});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "kelptiles: " + nowhere + " was not written: " + nowhere + ": No such file or directory\n");
    ProgramRun noRom = RunTiles({"export", folder / "none.smc", folder / "x.png"});
    EXPECT_EQ(noRom.status, 1);
    // Unlike the other messages here, this one starts with the path and not with "kelptiles: ".
    EXPECT_EQ(noRom.err, folder / "none.smc" + ": File was not found.\n");
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.Path()))
        ++files;
    // The one file is the ROM; a picture from any of the three runs would raise the count.
    EXPECT_EQ(files, 1u);
}

// A palette file kelptiles cannot read stops it with Load Pal's own words
// for it, before any picture is written.
TEST(KelptilesPaletteRefusal, APaletteThatCannotBeReadStopsTheExport)
{
    ScratchFolder folder;
    const std::string rom = folder / "rom.smc", png = folder / "tiles.png";
    WriteBytes(rom, RandomRom(0x400, 107));
    Bytes notPal = {'R', 'I', 'F', 'F', 0x14, 0x04, 0, 0, 'W', 'A', 'V', 'E'};
    notPal.resize(1048, 0);
    WriteBytes(folder / "wave.pal", notPal);
    WriteBytes(folder / "colours.bmp", Bytes(512, 1));
    // FIFOs no one writes and a device are no palette files: refused at
    // once, without waiting for a writer.
    for (const char* name : {"pipe.cg", "pipe.pal", "pipe.gpl", "pipe.000"})
        ASSERT_EQ(mkfifo((folder / name).c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", folder / "zero.zst");
    struct Case {
        std::string palette;
        std::string message;
    };
    const Case cases[] = {
        {folder / "none.cg", "File not found."},
        {folder / "none.zst", "File not found."},
        {folder / "none.pal", "Palette `" + folder / "none.pal" + "' was not found."},
        {folder / "wave.pal", "Invalid palette file."},
        {folder / "colours.bmp", "kelp's Load Pal reads no palette from a name with this ending."},
        {folder / "pipe.cg", "Invalid palette file."},
        {folder / "pipe.pal", "Invalid palette file."},
        {folder / "pipe.gpl", "Invalid palette file."},
        {folder / "pipe.000", "Invalid palette file."},
        {folder / "zero.zst", "Invalid palette file."},
    };
    for (const Case& c : cases) {
        ProgramRun run = RunTiles({"export", rom, png, "--palette", c.palette});
        EXPECT_EQ(run.status, 1) << c.palette;
        EXPECT_EQ(run.err, "kelptiles: --palette " + c.palette + ": " + c.message + "\n");
        EXPECT_FALSE(fs::exists(png)) << c.palette;
    }
}

}  // namespace
