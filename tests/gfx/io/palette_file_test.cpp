// Raw and RIFF palette files on disk.
#include "gfx/io/palette_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "gfx/display/error.h"
#include "platform/memory.h"
#include "scratch_files.h"
#include "support/fresh_machine.h"

namespace {

// Gives each test a patterned palette and an untouched copy, against which a failed read is
// compared. The reserved bytes hold 0x77, so a writer that let them through to the file would be
// noticed.
class PaletteFileTest : public FreshMachine {
protected:
    void SetUp() override
    {
        FreshMachine::SetUp();
        ErrorFlags = 0;
        ErrorText[0] = '\0';
        // The three components follow different rules, so swapped ones show up: entry 9 is red
        // 246, green 0x53 and blue 27.
        for (int i = 0; i < 256; ++i)
            palette[i] = {.blue = uint8_t(3 * i), .green = uint8_t(i ^ 0x5A), .red = uint8_t(255 - i), .reserved = 0x77};
        std::memcpy(original, palette, sizeof palette);
    }

    // Compares the reserved bytes too, so even a partly filled entry counts as a change.
    bool PaletteUnchanged() const { return std::memcmp(palette, original, sizeof palette) == 0; }

    ScratchFolder scratch;
    Palette palette;
    Palette original;
};

uint32_t Little32(const Bytes& bytes, size_t at)
{
    // Puts the value together byte by byte, whatever the host's byte order: 14 04 00 00 gives
    // 0x0414 = 1044. The top byte is widened to unsigned first, since a byte of 128 or more
    // shifted by 24 would reach an int's sign bit.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}

uint16_t Little16(const Bytes& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The 24 header bytes of a RIFF palette file with the given form type.
Bytes RiffHeader(const char* form)
{
    // The four zeros at offset 8 are room for the form type. The last two bytes are the entry
    // count, 0x0100 = 256, low byte first.
    Bytes header = {'R', 'I', 'F', 'F', 0x14, 0x04, 0, 0, 0, 0, 0, 0,
                    'd', 'a', 't', 'a', 0x08, 0x04, 0, 0, 0x00, 0x03, 0x00, 0x01};
    // Copies exactly four characters without the terminating zero, so the form must have at least
    // four.
    std::memcpy(&header[8], form, 4);
    return header;
}

// The file is 24 header bytes and 256 entries of 4, so 1048 in all; the first size field leaves
// out the 8 bytes up to its own end and holds 1044. Note the different success values: writing
// returns 0, reading returns 1.
TEST_F(PaletteFileTest, RiffFileHasItsHeaderAndReadsBackEqual)
{
    std::string path = (scratch / "colours.pal");
    ASSERT_EQ(WritePaletteFile(path.c_str(), palette, PALETTE_FILE_RIFF), 0);
    Bytes file = ReadBytes(path);
    ASSERT_EQ(file.size(), 1048u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
    EXPECT_EQ(Little32(file, 4), 1044u);
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 16), "PAL data");
    EXPECT_EQ(Little32(file, 16), 1032u);
    EXPECT_EQ(Little16(file, 20), 0x0300);
    EXPECT_EQ(Little16(file, 22), 256);
    // Entry 9 starts at 24 + 4 x 9 = 60. The file puts red first while the structure in memory
    // starts with blue, so an entry cannot be copied as a block.
    EXPECT_EQ(file[24 + 4 * 9 + 0], palette[9].red);
    EXPECT_EQ(file[24 + 4 * 9 + 1], palette[9].green);
    EXPECT_EQ(file[24 + 4 * 9 + 2], palette[9].blue);
    EXPECT_EQ(file[24 + 4 * 9 + 3], 0) << "flags are written as 0";

    Palette read;
    // Filled with a pattern so that an entry the reader skipped would fail the comparisons, its
    // reserved byte at the latest.
    std::memset(read, 0xCC, sizeof read);
    ASSERT_EQ(ReadPaletteFile(path.c_str(), read), 1);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(read[i].red, palette[i].red) << i;
        ASSERT_EQ(read[i].green, palette[i].green) << i;
        ASSERT_EQ(read[i].blue, palette[i].blue) << i;
        ASSERT_EQ(read[i].reserved, 0) << i;
    }
    EXPECT_EQ(ErrorFlags, 0u);
}

// A raw file has no header and no reserved byte: 3 x 256 = 768 bytes, entry i at 3 x i. The reader
// still has to set the reserved bytes, to 0, and the array here starts uninitialised.
TEST_F(PaletteFileTest, RawFileIsRedGreenBlueAndReadsBack)
{
    std::string path = (scratch / "colours.raw");
    ASSERT_EQ(WritePaletteFile(path.c_str(), palette, PALETTE_FILE_RAW), 0);
    Bytes file = ReadBytes(path);
    ASSERT_EQ(file.size(), 768u);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(file[3 * i], palette[i].red) << i;
        ASSERT_EQ(file[3 * i + 1], palette[i].green) << i;
        ASSERT_EQ(file[3 * i + 2], palette[i].blue) << i;
    }
    Palette read;
    ASSERT_EQ(ReadPaletteFile(path.c_str(), read), 1);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(read[i].red, palette[i].red) << i;
        ASSERT_EQ(read[i].blue, palette[i].blue) << i;
        ASSERT_EQ(read[i].reserved, 0) << i;
    }
}

TEST_F(PaletteFileTest, OtherKindsMakeAnEmptyFile)
{
    std::string path = (scratch / "other.pal");
    // The file starts with fifty bytes, so finding it empty proves that the write cut it off. An
    // unknown kind still counts as success.
    WriteBytes(path, CountingBytes(50));
    EXPECT_EQ(WritePaletteFile(path.c_str(), palette, 2), 0);
    EXPECT_TRUE(ReadBytes(path).empty());
    EXPECT_EQ(WritePaletteFile(path.c_str(), palette, -1), 0);
    EXPECT_TRUE(std::filesystem::exists(path));
}

// Any length is accepted as a raw file. With 7 bytes, entries 0 and 1 are complete, entry 2 gets
// its red from byte 6, and everything after that is 255. Of 900 bytes only the first 768 count.
// The reserved bytes are 0 even in entries the file does not reach.
TEST_F(PaletteFileTest, ShortRawFilesFillTheRestWith255)
{
    struct Case {
        const char* name;
        size_t size;
    };
    const Case cases[] = {{"sixteen", 48}, {"empty", 0}, {"odd", 7}, {"long", 900}};
    for (const Case& c : cases) {
        std::string path = (scratch / c.name);
        Bytes bytes = CountingBytes(c.size, 1);
        WriteBytes(path, bytes);
        Palette read;
        std::memset(read, 0x11, sizeof read);
        ASSERT_EQ(ReadPaletteFile(path.c_str(), read), 1) << c.name;
        for (int i = 0; i < 256; ++i) {
            // Listed in the file's order, not the structure's, so that component k of entry i is
            // byte 3 x i + k.
            const uint8_t* components[] = {&read[i].red, &read[i].green, &read[i].blue};
            for (int k = 0; k < 3; ++k) {
                size_t at = 3 * i + k;
                uint8_t expected = at < c.size ? bytes[at] : 255;
                ASSERT_EQ(*components[k], expected) << c.name << " entry " << i << " component " << k;
            }
            ASSERT_EQ(read[i].reserved, 0) << c.name << " entry " << i;
        }
    }
}

TEST_F(PaletteFileTest, RiffReadsFlagsAndIgnoresTheOtherFields)
{
    std::string path = (scratch / "odd-header.pal");
    Bytes file = RiffHeader("PAL ");
    std::memcpy(&file[12], "junk", 4);  // the chunk name is not compared
    // Changes the low bytes of both size fields and of the two words before the entries. The count
    // becomes 0x0199 = 409, yet the reader still takes its 256 entries from offset 24.
    file[4] = file[16] = file[20] = file[22] = 0x99;
    for (int i = 0; i < 256; ++i) {
        file.push_back(uint8_t(i));
        file.push_back(uint8_t(i + 1));
        file.push_back(uint8_t(i + 2));
        file.push_back(uint8_t(0x80 | i));
    }
    WriteBytes(path, file);
    ASSERT_EQ(ReadPaletteFile(path.c_str(), palette), 1);
    EXPECT_EQ(palette[200].red, 200);
    EXPECT_EQ(palette[200].green, 201);
    EXPECT_EQ(palette[200].blue, 202);
    EXPECT_EQ(palette[200].reserved, 0x80 | 200);
}

// Six entry bytes fill entry 0 and the red and green of entry 1. The rest reads as 255, the
// reserved bytes included, because here they come from the file; a raw file gives 0 for them.
TEST_F(PaletteFileTest, TruncatedRiffEntriesReadAs255)
{
    std::string path = (scratch / "truncated.pal");
    Bytes file = RiffHeader("PAL ");
    for (uint8_t byte : {10, 20, 30, 0, 40, 50})
        file.push_back(byte);
    WriteBytes(path, file);
    ASSERT_EQ(ReadPaletteFile(path.c_str(), palette), 1);
    EXPECT_EQ(palette[0].red, 10);
    EXPECT_EQ(palette[0].blue, 30);
    EXPECT_EQ(palette[1].green, 50);
    EXPECT_EQ(palette[1].blue, 255);
    EXPECT_EQ(palette[1].reserved, 255);
    EXPECT_EQ(palette[255].red, 255);
}

TEST_F(PaletteFileTest, RiffWithoutThePalFormIsRejected)
{
    Bytes full = RiffHeader("WAVE");
    full.resize(1048, 0);
    // A full-sized file of another form, the right form in lower case, the bare tag, and a file
    // that ends inside the form. All begin with RIFF, so none may pass as a raw palette, although
    // raw files can have any length.
    const Bytes files[] = {full, RiffHeader("pal "), Bytes{'R', 'I', 'F', 'F'}, Bytes{'R', 'I', 'F', 'F', 1, 2, 3, 4, 'P', 'A'}};
    for (const Bytes& file : files) {
        std::string path = (scratch / "bad.pal");
        WriteBytes(path, file);
        // Cleared in each round so that the exact comparison shows what this read set.
        ErrorFlags = 0;
        EXPECT_EQ(ReadPaletteFile(path.c_str(), palette), 0) << file.size();
        EXPECT_EQ(ErrorFlags, ERROR_FORMAT);
        EXPECT_STREQ(ErrorText, "Invalid palette file.");
        EXPECT_TRUE(PaletteUnchanged());
    }
}

// A directory gets the same answer as a missing file; on some systems it can be opened for reading
// and fails only when read. No failing path may leave an allocation behind.
TEST_F(PaletteFileTest, MissingFilesAndDirectoriesAreNotFound)
{
    long live = LiveAllocations();
    std::string directory = (scratch / "palettes");
    std::filesystem::create_directory(directory);
    const std::string paths[] = {(scratch / "missing.pal"), directory};
    for (const std::string& path : paths) {
        ErrorFlags = 0;
        EXPECT_EQ(ReadPaletteFile(path.c_str(), palette), 0) << path;
        EXPECT_EQ(ErrorFlags, ERROR_FILE);
        EXPECT_EQ(std::string(ErrorText), "Palette `" + path + "' was not found.");
        EXPECT_TRUE(PaletteUnchanged());
    }
    ErrorFlags = 0;
    // A null path counts as an empty name in the message and adds the argument flag to the file
    // flag.
    EXPECT_EQ(ReadPaletteFile(nullptr, palette), 0);
    EXPECT_STREQ(ErrorText, "Palette `' was not found.");
    EXPECT_EQ(ErrorFlags, ERROR_FILE | ERROR_ARGUMENT);
    EXPECT_EQ(LiveAllocations(), live);
}

TEST_F(PaletteFileTest, FilesThatCannotBeCreatedAreReported)
{
    std::string directory = (scratch / "palettes");
    std::filesystem::create_directory(directory);
    // The first path has no parent folder, the second names an existing directory.
    const std::string paths[] = {(scratch / "no/such/dir.pal"), directory};
    for (const std::string& path : paths) {
        ErrorFlags = 0;
        EXPECT_EQ(WritePaletteFile(path.c_str(), palette, PALETTE_FILE_RIFF), -1) << path;
        EXPECT_EQ(ErrorFlags, ERROR_FILE);
        EXPECT_EQ(std::string(ErrorText), "Can not open file `" + path + "' for writing.\n");
    }
    EXPECT_TRUE(std::filesystem::is_directory(directory));
}

TEST_F(PaletteFileTest, AFullDiskIsNotASuccess)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // This device can be opened, but writes to it fail for lack of space. The 768 bytes may wait
    // in a buffer until the file is closed, so a result taken before that could miss the error.
    EXPECT_EQ(WritePaletteFile("/dev/full", palette, PALETTE_FILE_RAW), -1);
    EXPECT_EQ(ErrorFlags, ERROR_FILE);
    EXPECT_STREQ(ErrorText, "Can not write palette file `/dev/full'.");
}

TEST_F(PaletteFileTest, OutOfMemoryReadsNothing)
{
    std::string path = (scratch / "colours.pal");
    ASSERT_EQ(WritePaletteFile(path.c_str(), original, PALETTE_FILE_RAW), 0);
    FailAllocationAt(1);
    Palette read;
    std::memcpy(read, palette, sizeof read);
    EXPECT_EQ(ReadPaletteFile(path.c_str(), read), 0);
    EXPECT_NE(ErrorFlags & ERROR_MEMORY, 0u);
    EXPECT_EQ(std::memcmp(read, palette, sizeof read), 0);
    // Armed a second time, now for the write. The old file keeps its 768 bytes, so the allocation
    // has to come before the file is opened, which would empty it.
    FailAllocationAt(1);
    EXPECT_EQ(WritePaletteFile(path.c_str(), palette, PALETTE_FILE_RAW), -1);
    EXPECT_EQ(ReadBytes(path).size(), 768u) << "the old file is left whole";
}

}  // namespace
