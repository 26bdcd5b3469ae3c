// Reading a file chosen for Load Pal, without any dialog: which kind each
// ending names, where the colours are read from, the conversions of SNES
// words and six-bit components, what a short file leaves, every failure and
// its message, and the library's errors never left fatal or cleared.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/palettes/palette_files.h"
#include "gfx/display/error.h"
#include "gfx/io/palette_file.h"
#include "support/program_run.h"
#include "support/test_guards.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class ChosenPaletteTest : public NoLeftoverAllocations {
protected:
    void SetUp() override
    {
        NoLeftoverAllocations::SetUp();
        ErrorMode = ERROR_MODE_FATAL;
        for (int i = 0; i < PALETTE_ENTRIES; ++i)
            palette[i] = before[i] = {.blue = uint8_t(i), .green = uint8_t(255 - i), .red = 7, .reserved = 9};
    }
    void TearDown() override
    {
        EXPECT_EQ(ErrorMode & ERROR_MODE_FATAL, ERROR_MODE_FATAL) << "the library's errors are fatal again";
        ErrorMode = 0;
        NoLeftoverAllocations::TearDown();
    }

    ChosenPaletteRead Read(const std::string& name)
    {
        message[0] = '\0';
        return ReadChosenPalette((folder / name).c_str(), palette, message, sizeof message);
    }
    bool Unchanged(int from = 0, int to = PALETTE_ENTRIES) const
    {
        return std::memcmp(palette + from, before + from, sizeof(PaletteEntry) * size_t(to - from)) == 0;
    }

    ScratchFolder folder;
    Palette palette{};
    Palette before{};
    char message[ERROR_TEXT_SIZE] = "";
};

// 256 colour words, word i = `first` + i.
Bytes ColourWords(uint16_t first)
{
    Bytes bytes;
    for (int i = 0; i < 256; ++i) {
        const uint16_t word = static_cast<uint16_t>(first + i);
        bytes.push_back(uint8_t(word & 0xFF));
        bytes.push_back(uint8_t(word >> 8));
    }
    return bytes;
}

PaletteEntry FromWord(uint16_t w)
{
    return {.blue = uint8_t((w >> 10 & 31) << 3), .green = uint8_t((w >> 5 & 31) << 3), .red = uint8_t((w & 31) << 3),
            .reserved = 0};
}

bool Same(const PaletteEntry& a, const PaletteEntry& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.reserved == b.reserved;
}

// ".cg" from offset 0; a save state ("zs" and one more character, any case)
// from offset 1560, past a header of other bytes.
TEST_F(ChosenPaletteTest, SnesColoursAreReadFromWhereEachKindKeepsThem)
{
    struct Case {
        const char* name;
        size_t offset;
    };
    for (const Case& c : {Case{"A.CG", 0}, Case{"b.cg", 0}, Case{"A.ZS3", 1560}, Case{"a.zst", 1560}, Case{"s.Zs9", 1560}}) {
        Bytes file(c.offset, 0x5A);
        const Bytes words = ColourWords(0x1234);
        file.insert(file.end(), words.begin(), words.end());
        WriteBytes(folder / c.name, file);
        EXPECT_EQ(Read(c.name), CHOSEN_PALETTE_READ) << c.name;
        for (int i = 0; i < 256; ++i)
            ASSERT_TRUE(Same(palette[i], FromWord(uint16_t(0x1234 + i)))) << c.name << " entry " << i;
    }
}

TEST_F(ChosenPaletteTest, AWordBecomesEightTimesEachFiveBitComponent)
{
    struct Case {
        uint16_t word;
        uint8_t red, green, blue;
    };
    const Case cases[] = {
        {0x7FFF, 248, 248, 248}, {0x001F, 248, 0, 0}, {0x03E0, 0, 248, 0},
        {0x7C00, 0, 0, 248},     {0xFFFF, 248, 248, 248}, {0x0421, 8, 8, 8},
    };
    Bytes file;
    for (const Case& c : cases) {
        file.push_back(uint8_t(c.word & 0xFF));
        file.push_back(uint8_t(c.word >> 8));
    }
    file.resize(512, 0);
    WriteBytes(folder / "x.cg", file);
    ASSERT_EQ(Read("x.cg"), CHOSEN_PALETTE_READ);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(palette[i].red, cases[i].red) << i;
        EXPECT_EQ(palette[i].green, cases[i].green) << i;
        EXPECT_EQ(palette[i].blue, cases[i].blue) << i;
        EXPECT_EQ(palette[i].reserved, 0) << i;
    }
}

// A file that ends before its 512 bytes changes only the entries whose
// whole words it holds; a state that ends before its colours, none.
TEST_F(ChosenPaletteTest, AShortFileChangesOnlyTheEntriesItCovers)
{
    Bytes words = ColourWords(0x0100);
    words.resize(21);
    WriteBytes(folder / "short.cg", words);
    ASSERT_EQ(Read("short.cg"), CHOSEN_PALETTE_READ);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(Same(palette[i], FromWord(uint16_t(0x0100 + i)))) << i;
    EXPECT_TRUE(Unchanged(10));

    std::memcpy(palette, before, sizeof palette);
    WriteBytes(folder / "short.zst", Bytes(1000, 1));
    EXPECT_EQ(Read("short.zst"), CHOSEN_PALETTE_READ);
    EXPECT_TRUE(Unchanged());
}

TEST_F(ChosenPaletteTest, A48BytePalChangesEntries0To15Only)
{
    Bytes file;
    for (int i = 0; i < 16; ++i)
        file.insert(file.end(), {uint8_t(i), uint8_t(63 - i), uint8_t(4 * i)});
    file[0] = 64;  // six bits were meant: 64 << 2 is 256, kept to eight bits
    WriteBytes(folder / "sixteen.PAL", file);
    ASSERT_EQ(Read("sixteen.PAL"), CHOSEN_PALETTE_READ);
    EXPECT_EQ(palette[0].red, 0);
    for (int i = 1; i < 16; ++i) {
        EXPECT_EQ(palette[i].red, uint8_t(i << 2)) << i;
        EXPECT_EQ(palette[i].green, uint8_t((63 - i) << 2)) << i;
        EXPECT_EQ(palette[i].blue, uint8_t((4 * i) << 2)) << i;
        EXPECT_EQ(palette[i].reserved, 0) << i;
    }
    EXPECT_EQ(palette[1].green, 248);
    EXPECT_TRUE(Unchanged(16));
}

// Other lengths are the library's raw and RIFF files, whatever the name
// before its "pal".
TEST_F(ChosenPaletteTest, RawAndRiffPalFilesChangeEveryEntry)
{
    Palette written;
    for (int i = 0; i < PALETTE_ENTRIES; ++i)
        written[i] = {.blue = uint8_t(3 * i), .green = uint8_t(i ^ 0x55), .red = uint8_t(200 - i), .reserved = 0};
    ASSERT_EQ(WritePaletteFile((folder / "raw.pal").c_str(), written, PALETTE_FILE_RAW), 0);
    ASSERT_EQ(WritePaletteFile((folder / "riff.Pal").c_str(), written, PALETTE_FILE_RIFF), 0);
    ASSERT_EQ(fs::file_size(folder / "raw.pal"), 768u);
    ASSERT_EQ(fs::file_size(folder / "riff.Pal"), 1048u);
    for (const char* name : {"raw.pal", "riff.Pal"}) {
        std::memcpy(palette, before, sizeof palette);
        ErrorFlags = ERROR_FILE;  // left over from before: cleared, not counted
        EXPECT_EQ(Read(name), CHOSEN_PALETTE_READ) << name;
        for (int i = 0; i < PALETTE_ENTRIES; ++i)
            ASSERT_TRUE(Same(palette[i], written[i])) << name << " entry " << i;
    }
}

TEST_F(ChosenPaletteTest, ANameOfNoKindReadsNothing)
{
    WriteBytes(folder / "x.bmp", ColourWords(0));
    for (const char* name : {"x.bmp", "x.cgx", "nothing", "x.z"}) {
        EXPECT_EQ(Read(name), CHOSEN_PALETTE_NO_KIND) << name;
        EXPECT_TRUE(Unchanged());
    }
}

// Save states of today's emulators and text palettes are asked for first: a
// JASC palette ending in "pal" is read as one, not as raw colours; a file of
// these kinds that is not one is invalid, one that cannot be opened not found.
TEST_F(ChosenPaletteTest, StatesAndTextPalettesComeBeforeTheOtherRules)
{
    const std::string jasc = "JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\n4 5 6\r\n";
    WriteBytes(folder / "two.pal", Bytes(jasc.begin(), jasc.end()));
    ASSERT_EQ(Read("two.pal"), CHOSEN_PALETTE_READ) << message;
    EXPECT_TRUE(Same(palette[0], {.blue = 3, .green = 2, .red = 1, .reserved = 0}));
    EXPECT_TRUE(Same(palette[1], {.blue = 6, .green = 5, .red = 4, .reserved = 0}));
    EXPECT_TRUE(Unchanged(2));

    std::memcpy(palette, before, sizeof palette);
    WriteBytes(folder / "words.000", ColourWords(0));
    WriteBytes(folder / "words.gpl", ColourWords(0));
    struct Case {
        const char* name;
        const char* message;
    };
    for (const Case& c : {Case{"words.000", "Invalid palette file."}, Case{"words.gpl", "Invalid palette file."},
                          Case{"missing.mca", "File not found."}}) {
        EXPECT_EQ(Read(c.name), CHOSEN_PALETTE_FAILED) << c.name;
        EXPECT_STREQ(message, c.message) << c.name;
        EXPECT_TRUE(Unchanged()) << c.name;
    }
}

// Every failure leaves the palette as it was and says why.
TEST_F(ChosenPaletteTest, FailuresKeepThePaletteAndSayWhy)
{
    fs::create_directory(folder.Path() / "folder.cg");
    Bytes riff(1048, 0);
    std::memcpy(riff.data(), "RIFF", 4);
    std::memcpy(riff.data() + 8, "WAVE", 4);
    WriteBytes(folder / "bad.pal", riff);
    struct Case {
        std::string name;
        std::string message;
    };
    const Case cases[] = {
        {"missing.cg", "File not found."},
        {"missing.zs1", "File not found."},
        {"folder.cg", "File not found."},
        {"missing.pal", "Palette `" + (folder / "missing.pal") + "' was not found."},
        {"bad.pal", "Invalid palette file."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.name), CHOSEN_PALETTE_FAILED) << c.name;
        EXPECT_EQ(message, c.message.substr(0, ERROR_TEXT_SIZE - 1)) << c.name;
        EXPECT_TRUE(Unchanged()) << c.name;
        EXPECT_EQ(ErrorMode & ERROR_MODE_FATAL, ERROR_MODE_FATAL) << c.name;
    }
}

}  // namespace
