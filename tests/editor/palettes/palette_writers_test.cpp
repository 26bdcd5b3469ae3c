// Save Pal's four types written without any dialog: their bytes, a ".cg"
// read and written back unchanged, what a failure says for each type, and
// the old file kept whole when the new one cannot be written.
#include <sys/stat.h>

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
#include "support/unprivileged.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Every test starts from one palette whose three components follow different rules, so a writer
// that swaps two of them is caught. The base class's SetUp runs first and its TearDown last, which
// puts this class's own work inside the base's span.
class PaletteWritersTest : public NoLeftoverAllocations {
protected:
    void SetUp() override
    {
        NoLeftoverAllocations::SetUp();
        // Set here so that TearDown can tell whether a writer returned with the flag still in
        // place.
        ErrorMode = ERROR_MODE_FATAL;
        // Red wraps at 256: entry 37 gets 259, which is stored as 3.
        for (int i = 0; i < PALETTE_ENTRIES; ++i)
            palette[i] = {.blue = uint8_t(i), .green = uint8_t(255 - i), .red = uint8_t(i * 7), .reserved = 0};
        // White gives the first entry the highest value in each component, so its written bytes
        // are known by heart in the tests below.
        palette[0] = {.blue = 255, .green = 255, .red = 255, .reserved = 0};
    }
    void TearDown() override
    {
        EXPECT_EQ(ErrorMode & ERROR_MODE_FATAL, ERROR_MODE_FATAL);
        // Global state, so it is cleared for whatever test runs next.
        ErrorMode = 0;
        NoLeftoverAllocations::TearDown();
    }

    ScratchFolder folder;
    Palette palette{};
    char message[ERROR_TEXT_SIZE] = "";
};

TEST_F(PaletteWritersTest, TypeOneWritesAColourWordAnEntry)
{
    const std::string path = folder / "out.cg";
    ASSERT_EQ(WritePaletteOfType(SAVE_TYPE_SNES, path.c_str(), palette, message, sizeof message), 0);
    const Bytes bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 512u);
    for (int i = 0; i < 256; ++i) {
        const unsigned word = bytes[size_t(2 * i)] | bytes[size_t(2 * i + 1)] << 8;
        // The low three bits of each component are dropped. Entry 10 is blue 10, green 245, red
        // 70, which become 1, 30 and 8: 1024 + 960 + 8 = 0x07C8, stored as C8 07.
        const unsigned expected = (palette[i].blue >> 3) << 10 | (palette[i].green >> 3) << 5 | (palette[i].red >> 3);
        ASSERT_EQ(word, expected) << i;
    }
    // White is 31 in all three components, 0x7FFF, low byte first.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0x7F) << "bit 15 clear";
}

// Read as Load Pal reads it and written as type 1: the same 512 bytes, with
// bit 15 of every word clear.
TEST_F(PaletteWritersTest, ACgFileComesBackAsItWasWithBit15Clear)
{
    Bytes original;
    for (int i = 0; i < 256; ++i) {
        // The odd multiplier makes all 256 words differ, and some have bit 15 set: word 0 is
        // 0x1234, word 1 is 0xB06B and must come back as 0x306B.
        const uint16_t word = static_cast<uint16_t>(i * 0x9E37 + 0x1234);
        original.push_back(uint8_t(word & 0xFF));
        original.push_back(uint8_t(word >> 8));
    }
    WriteBytes(folder / "in.cg", original);
    char why[ERROR_TEXT_SIZE];
    ASSERT_EQ(ReadChosenPalette((folder / "in.cg").c_str(), palette, why, sizeof why), CHOSEN_PALETTE_READ);
    ASSERT_EQ(WriteSnesPalette((folder / "out.cg").c_str(), palette), 0);
    Bytes expected = original;
    // The odd offsets are the high bytes, where bit 15 of the word lies.
    for (size_t i = 1; i < expected.size(); i += 2)
        expected[i] &= 0x7F;
    EXPECT_EQ(ReadBytes(folder / "out.cg"), expected);
}

// Sixteen entries of three bytes, red first, make the 48 bytes. Each component loses its low two
// bits, so 255 becomes 63, and entry 1 (7, 254, 1) becomes 1, 63, 0.
TEST_F(PaletteWritersTest, TypeFourWrites16EntriesOfSixBits)
{
    const std::string path = folder / "out.pal";
    ASSERT_EQ(WritePaletteOfType(SAVE_TYPE_TLAYER, path.c_str(), palette, message, sizeof message), 0);
    const Bytes bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_EQ(bytes[0], 63);
    EXPECT_EQ(bytes[1], 63);
    EXPECT_EQ(bytes[2], 63);
    for (int i = 1; i < 16; ++i) {
        EXPECT_EQ(bytes[size_t(3 * i)], palette[i].red >> 2) << i;
        EXPECT_EQ(bytes[size_t(3 * i + 1)], palette[i].green >> 2) << i;
        EXPECT_EQ(bytes[size_t(3 * i + 2)], palette[i].blue >> 2) << i;
    }
}

TEST_F(PaletteWritersTest, TypesTwoAndThreeAreTheLibrarysRawAndRiffFiles)
{
    ASSERT_EQ(WritePaletteOfType(SAVE_TYPE_RAW, (folder / "raw.pal").c_str(), palette, message, sizeof message), 0);
    ASSERT_EQ(WritePaletteOfType(SAVE_TYPE_RIFF, (folder / "riff.pal").c_str(), palette, message, sizeof message), 0);
    const Bytes raw = ReadBytes(folder / "raw.pal"), riff = ReadBytes(folder / "riff.pal");
    ASSERT_EQ(raw.size(), 768u);
    // 24 bytes of headers, then 256 entries of four bytes.
    ASSERT_EQ(riff.size(), 1048u);
    EXPECT_EQ(std::string(riff.begin(), riff.begin() + 4), "RIFF");
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(raw[size_t(3 * i)], palette[i].red);
        // Blue is the third byte of its four-byte entry, after red and green.
        EXPECT_EQ(riff[size_t(24 + 4 * i + 2)], palette[i].blue);
    }
}

// An existing file keeps its permissions when it is replaced.
TEST_F(PaletteWritersTest, AReplacedFileKeepsItsMode)
{
    const std::string path = folder / "kept.cg";
    WriteBytes(path, Bytes(512, 1));
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(WriteSnesPalette(path.c_str(), palette), 0);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The old file was all ones, so 0xFF here shows that the content really was replaced.
    EXPECT_EQ(ReadBytes(path)[0], 0xFF);
}

// In a folder the user may not write, every type fails with its message and
// the old file stays byte for byte; no file is made beside it.
TEST_F(PaletteWritersTest, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept)
{
    fs::permissions(folder.Path(), fs::perms::all);
    const std::string locked = folder / "locked";
    fs::create_directory(locked);
    const Bytes old(100, 0xAB);
    WriteBytes(locked + "/old.pal", old);
    // Read-only: a file the user may write would be written in place.
    fs::permissions(locked + "/old.pal", fs::perms::owner_read | fs::perms::others_read);
    fs::permissions(locked, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    struct Case {
        int type;
        std::string message;
    };
    const std::string path = locked + "/old.pal";
    const Case cases[] = {
        {SAVE_TYPE_SNES, "Can't open file for writing."},
        {SAVE_TYPE_RAW, "Can not open file `" + path + "' for writing.\n"},
        {SAVE_TYPE_RIFF, "Can not open file `" + path + "' for writing.\n"},
        {SAVE_TYPE_TLAYER, "Can't open file for writing."},
    };
    for (const Case& c : cases) {
        const int failed = RunUnprivileged([&] {
            char said[ERROR_TEXT_SIZE] = "";
            ErrorMode = ERROR_MODE_FATAL;
            if (WritePaletteOfType(c.type, path.c_str(), palette, said, sizeof said) != -1)
                return 1;
            if (c.message.substr(0, ERROR_TEXT_SIZE - 1) != said)
                return 2;
            return (ErrorMode & ERROR_MODE_FATAL) ? 0 : 3;
        });
        EXPECT_EQ(failed, 0) << "type " << c.type;
        EXPECT_EQ(ReadBytes(path), old) << "type " << c.type;
        EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator{}), 1) << "type " << c.type;
    }
}

// Here the name itself is the obstacle, not permissions: the failure must be reported the same
// way, and the folder must still be there afterwards.
TEST_F(PaletteWritersTest, ANameThatIsAFolderCannotBeWritten)
{
    fs::create_directory(folder.Path() / "dir.cg");
    EXPECT_EQ(WritePaletteOfType(SAVE_TYPE_SNES, (folder / "dir.cg").c_str(), palette, message, sizeof message), -1);
    EXPECT_STREQ(message, "Can't open file for writing.");
    EXPECT_TRUE(fs::is_directory(folder.Path() / "dir.cg"));
}

}  // namespace
