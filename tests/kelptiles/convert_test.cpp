// kelptiles convert: a picture to tiles, map and palette, and back through
// map export pixel for pixel; the fewest tiles, flips shared; palette rows
// packed; each refusal named, with nothing written.
#include <random>

#include "tiles_run.h"

namespace {

using Rgb = std::array<uint8_t, 3>;

// A colour of five bits a component as a palette loaded with it shows on
// the display (Load Pal takes 8 x c, the DAC keeps six bits of that).
Rgb SnesRgb(int red, int green, int blue)
{
    const auto shown = [](int five) { return ShownComponent(uint8_t(five << 3)); };
    return {shown(red), shown(green), shown(blue)};
}

// A pattern of colours 0 to `colors` (0 the transparent one) unlike any
// flip of itself: pixel (2, 0) is the highest colour, the three pixels the
// flips take there are 1. Pixel (0, 0) is transparent.
Bytes Pattern(int seed, int colors)
{
    std::mt19937 random(unsigned(seed) + 1);
    Bytes pattern(64);
    for (uint8_t& pixel : pattern)
        pixel = uint8_t(random() % unsigned(colors + 1));
    pattern[0] = 0;
    pattern[2] = uint8_t(colors);
    pattern[5] = pattern[58] = pattern[61] = 1;
    return pattern;
}

// A picture of cells, each one of the patterns in one of the rows, flipped
// or not: the rows' colours, colour 0 (the backdrop) at the top-left.
struct MadePicture {
    int width, height;
    std::vector<Rgb> pixels;

    TestPicture Png() const
    {
        TestPicture picture;
        picture.width = width;
        picture.height = height;
        picture.colorType = PNG_COLOR_TYPE_RGB;
        for (const Rgb& p : pixels)
            picture.samples.insert(picture.samples.end(), p.begin(), p.end());
        return picture;
    }
};

struct Cell {
    int pattern, row;
    bool h, v;
};

// rows x colours of distinct SNES colours, and the backdrop.
std::vector<std::vector<Rgb>> RowColors(int rows, int colors)
{
    std::vector<std::vector<Rgb>> table(static_cast<size_t>(rows));
    int n = 1;
    for (auto& row : table)
        for (int c = 0; c < colors; ++c, ++n)
            row.push_back(SnesRgb(n % 32, n / 32 * 5 + 1, (n * 7) % 32));
    return table;
}
const Rgb BACKDROP = SnesRgb(0, 0, 8);

MadePicture MakePicture(int width, int height, int colors, const std::vector<std::vector<Rgb>>& rows,
                        const std::function<Cell(int, int)>& cellAt)
{
    MadePicture picture{width, height, std::vector<Rgb>(size_t(width) * size_t(height))};
    for (int cy = 0; cy < height / 8; ++cy)
        for (int cx = 0; cx < width / 8; ++cx) {
            const Cell cell = cellAt(cx, cy);
            const Bytes pattern = Pattern(cell.pattern, colors);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    const int sx = cell.h ? 7 - x : x, sy = cell.v ? 7 - y : y;
                    const int color = pattern[size_t(sy * 8 + sx)];
                    picture.pixels[size_t(cy * 8 + y) * size_t(width) + size_t(cx * 8 + x)] =
                        color ? rows[size_t(cell.row)][size_t(color - 1)] : BACKDROP;
                }
        }
    // The top-left pixel is the transparent colour.
    picture.pixels[0] = BACKDROP;
    return picture;
}

struct RoundTrip {
    const char* format;
    int bits;
    int width, height;
    int rows;
    const char* size;
};

class ConvertRoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

// convert into a ROM, then map export: the same picture, pixel for pixel.
TEST_P(ConvertRoundTripTest, MapExportGivesThePictureBack)
{
    const RoundTrip& trip = GetParam();
    const int colors = trip.bits == 8 ? 60 : (1 << trip.bits) - 1;
    const auto rows = RowColors(trip.rows, colors);
    std::mt19937 random(trip.bits * 100 + trip.width);
    const MadePicture made = MakePicture(trip.width, trip.height, colors, rows, [&](int, int) {
        const unsigned r = unsigned(random());
        return Cell{int(r % 7), int(r / 7 % unsigned(trip.rows)), (r & 0x100) != 0, (r & 0x200) != 0};
    });
    ScratchFolder folder;
    ASSERT_TRUE(WriteTestPng(folder / "picture.png", made.Png()));
    WriteBytes(folder / "game.sfc", Bytes(0x20000, 0xAA));
    ProgramRun run = RunTiles({"convert", folder / "picture.png", "--format", trip.format, "--rom", folder / "game.sfc",
                               "--tiles-at", "8000", "--map-at", "1000", "--palette", folder / "colors.cg"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(folder / "colors.cg").size(), 512u);
    run = RunTiles({"map", "export", folder / "game.sfc", folder / "back.png", "--map", "1000", "--tiles", "8000",
                    "--format", trip.format, "--size", trip.size, "--palette", folder / "colors.cg"});
    ASSERT_EQ(run.status, 0) << run.err;
    PngFile back;
    ASSERT_TRUE(ReadPngFile((folder / "back.png").c_str(), &back));
    for (int y = 0; y < trip.height; ++y)
        for (int x = 0; x < trip.width; ++x) {
            const Rgb& p = made.pixels[size_t(y) * size_t(trip.width) + size_t(x)];
            ASSERT_EQ(back.Rgb(uint32_t(x), uint32_t(y)), uint32_t(p[0] << 16 | p[1] << 8 | p[2]))
                << "pixel (" << x << ", " << y << ")";
        }
}

INSTANTIATE_TEST_SUITE_P(Formats, ConvertRoundTripTest,
                         ::testing::Values(RoundTrip{"2BPP", 2, 256, 224, 5, "32x32"},
                                           RoundTrip{"4BPP", 4, 256, 224, 3, "32x32"},
                                           RoundTrip{"8BPP", 8, 256, 224, 1, "32x32"},
                                           RoundTrip{"4BPP", 4, 512, 256, 8, "64x32"},
                                           RoundTrip{"4BPP", 4, 256, 512, 2, "32x64"}),
                         [](const auto& info) {
                             return std::string(info.param.format) + "_" + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

Bytes Words(const Bytes& bytes, size_t at, size_t count)
{
    return Bytes(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + count));
}

// Cells that are one pattern flipped share its tile; the map's entries
// say which way round, from --tile-base, in the rows from --row-base.
TEST(ConvertTest, FlippedCellsShareOneTile)
{
    const auto rows = RowColors(1, 15);
    const MadePicture made = MakePicture(64, 32, 15, rows, [](int cx, int cy) {
        return Cell{cx % 4, 0, (cy & 1) != 0, (cy & 2) != 0};
    });
    ScratchFolder folder;
    ASSERT_TRUE(WriteTestPng(folder / "picture.png", made.Png()));
    const std::vector<std::string> files = {"--tiles", folder / "tiles.bin", "--map", folder / "map.bin",
                                            "--palette", folder / "colors.cg"};
    std::vector<std::string> arguments = {"convert", folder / "picture.png", "--format", "4BPP",
                                          "--tile-base", "100", "--row-base", "3"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    ProgramRun run = RunTiles(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(": 4 4BPP tiles (numbers 100-103), a map of 8 x 4 entries, palette row 3.\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(ReadBytes(folder / "tiles.bin").size(), 4u * 32);
    const Bytes map = ReadBytes(folder / "map.bin");
    ASSERT_EQ(map.size(), 8u * 4 * 2);
    for (int cy = 0; cy < 4; ++cy)
        for (int cx = 0; cx < 8; ++cx) {
            const unsigned entry = map[size_t(cy * 8 + cx) * 2] | map[size_t(cy * 8 + cx) * 2 + 1] << 8;
            EXPECT_EQ(entry, unsigned(100 + cx % 4) | 3u << 10 | unsigned(cy & 1) << 14 | unsigned(cy >> 1) << 15)
                << "cell (" << cx << ", " << cy << ")";
        }
    // Row 3 of the palette: the transparent colour, then the cells' colours.
    const Bytes palette = ReadBytes(folder / "colors.cg");
    EXPECT_EQ(Words(palette, 0, 2), Words(palette, 3 * 32, 2));
    EXPECT_NE(Words(palette, 3 * 32 + 2, 30), Bytes(30, 0));
    EXPECT_EQ(Words(palette, 4 * 32, 32), Bytes(32, 0));

    arguments.push_back("--no-flips");
    run = RunTiles(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(": 16 4BPP tiles (numbers 100-115)"), std::string::npos) << run.out;
}

// A picture of cells whose colour sets are given, each cell's colours
// drawn in a row (the rest transparent).
MadePicture SetsPicture(const std::vector<std::vector<Rgb>>& sets)
{
    MadePicture picture{int(sets.size()) * 8, 8, std::vector<Rgb>(sets.size() * 64, BACKDROP)};
    for (size_t cell = 0; cell < sets.size(); ++cell)
        for (size_t c = 0; c < sets[cell].size(); ++c)
            picture.pixels[4 * size_t(picture.width) + cell * 8 + c + 1] = sets[cell][c];
    return picture;
}

// Cells whose colours lie within another cell's share its row; rows are
// packed, and a picture that needs more than there are is refused at the
// cell that found no row.
TEST(ConvertTest, PaletteRowsArePacked)
{
    const auto colors = RowColors(1, 40)[0];
    const auto C = [&](int i) { return colors[size_t(i)]; };
    struct Case {
        const char* name;
        std::vector<std::vector<Rgb>> sets;
        std::vector<std::string> options;
        std::string says;  // on standard output, or on standard error when refused
    };
    const Case cases[] = {
        {"a set within another", {{C(0), C(1)}, {C(0), C(1), C(2)}, {C(3)}, {C(2), C(1)}}, {},
         "palette rows 0-1.\n"},
        {"sets that fill rows together", {{C(0)}, {C(1)}, {C(2)}, {C(3), C(4)}, {C(5)}}, {}, "palette rows 0-1.\n"},
        {"more rows than there are",
         {{C(0), C(1), C(2)}, {C(3), C(4), C(5)}, {C(6), C(7), C(8)}, {C(9), C(10), C(11)}, {C(12), C(13), C(14)},
          {C(15), C(16), C(17)}, {C(18), C(19), C(20)}, {C(21), C(22), C(23)}, {C(24), C(25), C(26)}},
         {},
         "the colours of the cell at (8, 0) (pixels 64-71 across, 0-7 down) fit in none of the 8 palette rows from "
         "row 0"},
        {"rows from the base", {{C(0), C(1), C(2)}, {C(3), C(4), C(5)}, {C(6), C(7), C(8)}}, {"--row-base", "6"},
         "the colours of the cell at (2, 0) (pixels 16-23 across, 0-7 down) fit in none of the 2 palette rows from "
         "row 6"},
        {"a cell with more colours than a row", {{C(0)}, {C(1), C(2), C(3), C(4)}}, {},
         "the cell at (1, 0) (pixels 8-15 across, 0-7 down) has 4 colours besides the transparent one; a palette "
         "row of 2BPP holds 3."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        ASSERT_TRUE(WriteTestPng(folder / "picture.png", SetsPicture(c.sets).Png()));
        std::vector<std::string> arguments = {"convert", folder / "picture.png", "--format", "2BPP",
                                              "--tiles", folder / "t.bin", "--map", folder / "m.bin",
                                              "--palette", folder / "p.cg"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProgramRun run = RunTiles(arguments);
        const bool refused = c.says.find("cell") != std::string::npos;
        EXPECT_EQ(run.status, refused ? 1 : 0) << run.err;
        EXPECT_NE((refused ? run.err : run.out).find(c.says), std::string::npos) << run.out << run.err;
        EXPECT_EQ(std::filesystem::exists(folder / "t.bin"), !refused);
    }
}

// The transparent colour is the top-left pixel's unless named: a picture
// whose corner is a colour of its own leaves it out of every row then.
TEST(ConvertTest, TransparentColourFromTheCornerOrNamed)
{
    const auto colors = RowColors(1, 15)[0];
    MadePicture picture{8, 8, std::vector<Rgb>(64, colors[0])};
    for (int i = 0; i < 15; ++i)
        picture.pixels[size_t(i + 8)] = colors[size_t(i)];
    for (int i = 24; i < 64; ++i)
        picture.pixels[size_t(i)] = BACKDROP;
    ScratchFolder folder;
    ASSERT_TRUE(WriteTestPng(folder / "picture.png", picture.Png()));
    const std::vector<std::string> base = {"convert", folder / "picture.png", "--format", "4BPP",
                                           "--tiles", folder / "t.bin", "--map", folder / "m.bin",
                                           "--palette", folder / "p.cg"};
    // The corner's colour is transparent: 14 colours and the backdrop.
    ProgramRun run = RunTiles(base);
    ASSERT_EQ(run.status, 0) << run.err;
    Bytes palette = ReadBytes(folder / "p.cg");
    const auto word = [](const Rgb& c) { return unsigned(c[2] >> 3) << 10 | unsigned(c[1] >> 3) << 5 | unsigned(c[0] >> 3); };
    EXPECT_EQ(unsigned(palette[0] | palette[1] << 8), word(colors[0]));
    std::vector<std::string> named = base;
    named.insert(named.end(), {"--transparent", "000040"});
    run = RunTiles(named);
    ASSERT_EQ(run.status, 0) << run.err;
    palette = ReadBytes(folder / "p.cg");
    EXPECT_EQ(unsigned(palette[0] | palette[1] << 8), word(BACKDROP));
    // An indexed picture is read through its own palette alike.
    TestPicture indexed = IndexedTestPicture(8, 8, Bytes(64, 1));
    indexed.palette[1] = {colors[3][0], colors[3][1], colors[3][2]};
    ASSERT_TRUE(WriteTestPng(folder / "picture.png", indexed));
    named.insert(named.end(), {"--no-flips"});
    run = RunTiles(named);
    ASSERT_EQ(run.status, 0) << run.err;
    palette = ReadBytes(folder / "p.cg");
    EXPECT_EQ(unsigned(palette[2] | palette[3] << 8), word(colors[3]));
    // Every pixel colour 1: plane 0 full, the others empty.
    Bytes colorOne(32, 0);
    for (int row = 0; row < 8; ++row)
        colorOne[size_t(2 * row)] = 0xFF;
    EXPECT_EQ(ReadBytes(folder / "t.bin"), colorOne);
}

// Refusals: a clear line, status 1 (2 for a command line it cannot take),
// no file written and the ROM as it was.
TEST(ConvertTest, RefusalsWriteNothing)
{
    ScratchFolder folder;
    const auto colors = RowColors(1, 40)[0];
    const auto write = [&](const std::string& name, int width, int height, int colorCount) {
        MadePicture picture{width, height, std::vector<Rgb>(size_t(width) * size_t(height), BACKDROP)};
        // All in the first cell.
        for (int i = 1; i <= colorCount; ++i)
            picture.pixels[size_t(i / 8 * width + i % 8)] = colors[size_t(i - 1) % colors.size()];
        EXPECT_TRUE(WriteTestPng(folder / name, picture.Png()));
    };
    write("odd.png", 100, 64, 1);
    write("huge.png", 520, 8, 1);
    write("many.png", 64, 8, 16);
    write("fine.png", 64, 64, 3);
    MadePicture colorful{128, 16, {}};
    for (int i = 0; i < 128 * 16; ++i)
        colorful.pixels.push_back(SnesRgb(i % 32, i / 32 % 32, i / 1024));
    ASSERT_TRUE(WriteTestPng(folder / "colorful.png", colorful.Png()));
    const Bytes rom(0x8000, 0x11);
    WriteBytes(folder / "game.sfc", rom);
    const std::vector<std::string> withFormat = {"--format", "4BPP", "--tiles", folder / "t.bin", "--map",
                                                 folder / "m.bin", "--palette", folder / "p.cg"};
    struct Case {
        std::string picture;
        std::vector<std::string> options;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {"odd.png", withFormat, 1, "100 x 64 pixels are no whole number of 8 x 8 cells"},
        {"huge.png", withFormat, 1, "are more than a map of 64 x 64 entries holds (512 x 512)"},
        {"many.png", withFormat, 1, "has 16 colours besides the transparent one; a palette row of 4BPP holds 15"},
        {"colorful.png", {"--format", "8BPP", "--tiles", folder / "t.bin", "--map", folder / "m.bin", "--palette",
                          folder / "p.cg"}, 1, "brings the picture's 256th colour besides the transparent one"},
        {"fine.png", {"--format", "4BPP", "--tile-base", "1023", "--tiles", folder / "t.bin", "--map", folder / "m.bin", "--palette",
                      folder / "p.cg"}, 1, "makes 2 different tiles; from --tile-base 1023 the tile numbers reach 1023"},
        {"fine.png", {"--format", "4BPP", "--rom", folder / "game.sfc", "--tiles-at", "7FF0", "--map-at", "0", "--palette-at", "100"}, 1,
         "--tiles-at 007FF0: the 64 bytes of the tiles run past the end of"},
        {"fine.png", {"--format", "4BPP", "--rom", folder / "game.sfc", "--tiles-at", "0", "--map-at", "20", "--palette-at", "1000"}, 1,
         "--tiles-at 000000 and --map-at 000020: the tiles (64 bytes) and the map (128 bytes) would overlap"},
        {"fine.png", {"--format", "4BPP", "--tiles", folder / "fine.png", "--map", folder / "m.bin", "--palette", folder / "p.cg"}, 1,
         "--tiles " + folder / "fine.png" + " is the picture itself"},
        {"fine.png", {"--format", "4BPP", "--tiles", folder / "t.bin", "--map", folder / "m.bin"}, 2,
         "--palette FILE or --palette-at OFFSET: name a place for the palette"},
        {"fine.png", {"--format", "4BPP", "--tiles-at", "0", "--map", folder / "m.bin", "--palette", folder / "p.cg"}, 2,
         "--tiles-at 0: --rom ROM names the ROM it is in"},
        {"fine.png", {"--format", "4BPP", "--row-base", "8", "--tiles", folder / "t.bin", "--map", folder / "m.bin", "--palette",
                      folder / "p.cg"}, 2, "--row-base 8: give a palette row from 0 to 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::vector<std::string> arguments = {"convert", folder / c.picture};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProgramRun run = RunTiles(arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        for (const char* name : {"t.bin", "m.bin", "p.cg"})
            EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
        EXPECT_EQ(ReadBytes(folder / "game.sfc"), rom);
    }
}

}  // namespace
