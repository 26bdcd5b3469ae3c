// How kelptiles import takes a picture's colours, through the built
// program: an indexed picture in another palette than export's (a paint
// program that sorts the palette anew) by its colours, not its indexes; and
// a colour that any common widening of a palette entry gives (the design's
// files' times four, a SNES word's five bits times eight or repeated) as
// that entry's. A dry run says which way the colours were taken.
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kelptiles/tiles_run.h"

namespace {

using Color = std::array<uint8_t, 3>;

// A 4BPP sheet of 8 tiles, 4 a row, with the ROM's own pixels but those of
// the rectangle (5, 2)-(11, 6) (in tiles 0 and 1) in colour 9.
constexpr int WIDTH = 32, HEIGHT = 16;
Bytes Painted(Bytes indexes)
{
    for (int y = 2; y < 6; ++y)
        for (int x = 5; x < 11; ++x)
            indexes[size_t(y * WIDTH + x)] = 9;
    return indexes;
}

// The picture saved by a paint program that sorts its palette anew: every
// entry moved (here, the order reversed) and each pixel's index moved with
// its colour, so the picture looks the same.
TestPicture Resorted(const Bytes& indexes)
{
    TestPicture picture = IndexedTestPicture(WIDTH, HEIGHT, indexes);
    std::reverse(picture.palette.begin(), picture.palette.end());
    for (uint8_t& index : picture.samples)
        index = uint8_t(255 - index);
    return picture;
}

const std::vector<std::string> OPTIONS = {"--format", "4BPP", "--tiles", "8", "--columns", "4"};

TEST(KelptilesImportColors, AResortedPaletteIsReadByItsColours)
{
    TilesJob job(RandomRom(0x400, 151));
    ASSERT_EQ(job.Run("export", OPTIONS).status, 0);
    const Bytes painted = Painted(job.Picture().bytes);
    ASSERT_TRUE(WriteTestPng(job.pngPath, Resorted(painted)));

    std::vector<std::string> dry = OPTIONS;
    dry.push_back("--dry-run");
    ProgramRun dryRun = job.Run("import", dry);
    ASSERT_EQ(dryRun.status, 0) << dryRun.err;
    EXPECT_EQ(dryRun.out.substr(0, dryRun.out.find('\n') + 1),
              job.pngPath + ": its palette is not the one export writes: its colours were found in the palette.\n");

    ProgramRun run = job.Run("import", OPTIONS);
    ASSERT_EQ(run.status, 0) << run.err;
    const Bytes expected = [&] {
        Bytes rom = job.rom;
        for (int i = 0; i < 8; ++i)
            for (int r = 0; r < 8; ++r)
                for (int j = 0; j < 8; ++j)
                    StoreReferencePixel(3, &rom[size_t(i) * 32], 8, j, r,
                                        painted[size_t((i / 4 * 8 + r) * WIDTH + i % 4 * 8 + j)]);
        return rom;
    }();
    EXPECT_EQ(ReadBytes(job.romPath), expected);
    EXPECT_EQ(run.out.rfind(job.romPath + ": 2 tiles (", 0), 0u) << run.out;
}

// A colour of the picture's own palette that kelp's palette does not hold
// is refused as an RGB picture's is, once a pixel uses it; an unused one is
// no matter.
TEST(KelptilesImportColors, AColourOfItsPaletteThatKelpsDoesNotHoldIsRefusedWhereUsed)
{
    TilesJob job(RandomRom(0x400, 157));
    ASSERT_EQ(job.Run("export", OPTIONS).status, 0);
    const Bytes painted = Painted(job.Picture().bytes);
    TestPicture picture = Resorted(painted);
    picture.palette[0] = {0x12, 0x34, 0x57};  // entry 255 before: unused
    ASSERT_TRUE(WriteTestPng(job.pngPath, picture));
    ProgramRun unused = job.Run("import", OPTIONS);
    EXPECT_EQ(unused.status, 0) << unused.err;

    picture.palette[255 - 9] = {0x12, 0x34, 0x57};  // colour 9, which the rectangle uses
    ASSERT_TRUE(WriteTestPng(job.pngPath, picture));
    const Bytes before = ReadBytes(job.romPath);
    ProgramRun used = job.Run("import", OPTIONS);
    EXPECT_EQ(used.status, 1);
    const size_t first = size_t(std::find(painted.begin(), painted.end(), 9) - painted.begin());
    EXPECT_EQ(used.err, "kelptiles: " + job.pngPath + ": pixel (" + std::to_string(first % WIDTH) + ", " +
                            std::to_string(first / WIDTH) + ") is #123457, a colour the palette does not hold.\n");
    EXPECT_EQ(ReadBytes(job.romPath), before);
}

// The widenings of a palette entry's six bits a component to eight that
// programs write: ours (the top bits repeated), the design's palette files
// (times four), a SNES colour word's five bits (times eight, or their top
// bits repeated).
Color Widen(const Color& shown, int widening)
{
    Color widened{};
    for (size_t c = 0; c < 3; ++c) {
        const int six = shown[c] >> 2, five = six >> 1;
        widened[c] = uint8_t(widening == 0   ? six << 2 | six >> 4
                             : widening == 1 ? six << 2
                             : widening == 2 ? five << 3
                                             : five << 3 | five >> 2);
    }
    return widened;
}

// An RGB picture painted in a SNES palette's colours as each kind of
// palette file gives them (the colours a paint program has when it loads a
// palette kelp saved) imports as the entries' indexes.
TEST(KelptilesImportColors, EveryCommonWideningOfAnEntryIsItsColour)
{
    TilesJob job(RandomRom(0x800, 163));
    Bytes words;
    for (int i = 0; i < 256; ++i) {
        const int w = i % 32 | (i / 8 * 3 % 32) << 5 | (i * 7 % 32) << 10;
        words.push_back(uint8_t(w));
        words.push_back(uint8_t(w >> 8));
    }
    const std::string cg = job.folder / "colors.cg";
    WriteBytes(cg, words);
    const std::vector<std::string> options = {"--format", "MODE7", "--tiles", "8", "--columns", "8", "--palette", cg};
    ASSERT_EQ(job.Run("export", options).status, 0);
    const std::vector<std::array<uint8_t, 3>> shown = PngColors(job.Picture());
    // The entries whose four widenings no other entry's give, so that each
    // names its own entry alone.
    std::map<Color, std::set<int>> givers;
    for (int i = 0; i < 256; ++i)
        for (int widening = 0; widening < 4; ++widening)
            givers[Widen(shown[size_t(i)], widening)].insert(i);
    std::vector<int> lone;
    for (int i = 0; i < 256; ++i) {
        bool alone = true;
        for (int widening = 0; widening < 4; ++widening)
            alone = alone && givers[Widen(shown[size_t(i)], widening)].size() == 1;
        if (alone)
            lone.push_back(i);
    }
    ASSERT_GE(lone.size(), 64u);
    Bytes indexes(64 * 8);
    TestPicture picture;
    picture.width = 64;
    picture.height = 8;
    picture.colorType = PNG_COLOR_TYPE_RGB;
    for (size_t p = 0; p < indexes.size(); ++p) {
        indexes[p] = uint8_t(lone[p * 5 % lone.size()]);
        const Color color = Widen(shown[indexes[p]], int(p % 4));
        picture.samples.insert(picture.samples.end(), color.begin(), color.end());
    }
    ASSERT_TRUE(WriteTestPng(job.pngPath, picture));
    ProgramRun run = job.Run("import", options);
    ASSERT_EQ(run.status, 0) << run.err;
    Bytes expected = job.rom;
    for (int i = 0; i < 8; ++i)
        for (int r = 0; r < 8; ++r)
            for (int j = 0; j < 8; ++j)
                StoreReferencePixel(5, &expected[size_t(i) * 64], 8, j, r, indexes[size_t(r * 64 + i * 8 + j)]);
    EXPECT_EQ(ReadBytes(job.romPath), expected);
}

}  // namespace
