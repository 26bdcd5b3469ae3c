// The extension file's blocks byte for byte, and the check a loader makes
// before it trusts a file.
#include "extformat/extension_file.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "extformat/little_endian.h"

namespace {

// Pins the extension file to exact bytes: the 32-byte header, the export and import blocks, and
// the verdict CheckExtensionFile gives on whole files. CountingBytes feeds the block test 1, 2, 3
// and so on; both blocks are shorter than 256 bytes, so no two bytes match and none is zero, and a
// swapped or skipped field shows. WellFormedFile builds the accepted file that the later tests
// damage before passing it to Check.
std::vector<uint8_t> CountingBytes(size_t count)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; i++)
        bytes[i] = static_cast<uint8_t>(i + 1);
    return bytes;
}

TEST(ExtensionFileTest, TheHeaderIsMagicThenFourLittleEndianWords)
{
    uint8_t bytes[EXTENSION_HEADER_SIZE];
    WriteExtensionHeader(MakeExtensionHeader(0x11223344, 0x55667788, 3, 0x01020304), bytes);
    const uint8_t expected[EXTENSION_HEADER_SIZE] = {
        'K', 'E', 'L', 'P', '-', 'E', 'x', 't', 'e', 'n', 's', 'i', 'o', 'n', '!', 0,
        0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55, 3, 0, 0, 0, 4, 3, 2, 1,
    };
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);

    ExtensionHeader header;
    // Reads the expected bytes, not the writer's output, so a mistake shared by writer and reader
    // cannot cancel out.
    ReadExtensionHeader(expected, &header);
    EXPECT_TRUE(ExtensionMagicMatches(header));
    EXPECT_EQ(header.exportOffset, 0x11223344u);
    EXPECT_EQ(header.importOffset, 0x55667788u);
    EXPECT_EQ(header.relocCount, 3u);
    EXPECT_EQ(header.imageSize, 0x01020304u);
}

// Each block read from bytes and written again gives the same bytes, and
// the named fields sit at the offsets of the layout.
TEST(ExtensionFileTest, TheBlocksKeepTheirLayout)
{
    std::vector<uint8_t> bytes = CountingBytes(EXTENSION_EXPORT_SIZE);
    std::vector<uint8_t> written(EXTENSION_EXPORT_SIZE, 0);
    ExtensionExport block;
    ReadExtensionExport(bytes.data(), &block);
    WriteExtensionExport(block, written.data());
    EXPECT_EQ(written, bytes);
    EXPECT_EQ(block.init, 0x04030201u);
    // The export block is the init word followed by the 100-byte format record, so record offsets
    // shift by 4: the name, at 64 in the record, is at byte 68 here.
    EXPECT_EQ(block.format.draw, ReadLittle32(&bytes[4]));
    EXPECT_EQ(block.format.name, ReadLittle32(&bytes[4 + 64]));
    EXPECT_EQ(block.format.keyCodes[0], bytes[4 + 80]);
    EXPECT_EQ(block.format.keyHandlers[3], ReadLittle32(&bytes[4 + 96]));

    bytes = CountingBytes(EXTENSION_IMPORTS_SIZE);
    written.assign(EXTENSION_IMPORTS_SIZE, 0);
    ExtensionImports imports;
    ReadExtensionImports(bytes.data(), &imports);
    WriteExtensionImports(imports, written.data());
    EXPECT_EQ(written, bytes);
    EXPECT_EQ(imports.romData, ReadLittle32(&bytes[0]));
    EXPECT_EQ(imports.helpText, ReadLittle32(&bytes[16]));
    EXPECT_EQ(imports.reserved5, ReadLittle32(&bytes[20]));
    EXPECT_EQ(imports.alloc, ReadLittle32(&bytes[36]));
    EXPECT_EQ(imports.memcpy, ReadLittle32(&bytes[48]));
    EXPECT_EQ(imports.sprintf, ReadLittle32(&bytes[64]));
    EXPECT_EQ(imports.setColor, ReadLittle32(&bytes[92]));
}

// A well-formed file: export block at 0, import block at 104, a 200-byte
// image and two relocations.
std::vector<uint8_t> WellFormedFile(uint32_t exportOffset = 0, uint32_t importOffset = 104,
                                    std::vector<uint32_t> relocations = {0, 196})
{
    // The header takes 32 bytes, so the default file is 32 + 200 + 4 * 2 = 240 bytes, with a zero
    // image and the list directly after it. The default relocation 196 covers the image's last
    // word, as 196 + 4 = 200.
    std::vector<uint8_t> file(EXTENSION_HEADER_SIZE + 200 + 4 * relocations.size(), 0);
    WriteExtensionHeader(MakeExtensionHeader(exportOffset, importOffset, static_cast<uint32_t>(relocations.size()), 200),
                         file.data());
    for (size_t i = 0; i < relocations.size(); i++)
        WriteLittle32(&file[EXTENSION_HEADER_SIZE + 200 + 4 * i], relocations[i]);
    return file;
}

ExtensionFileCheck Check(const std::vector<uint8_t>& file)
{
    return CheckExtensionFile(file.data(), file.size());
}

TEST(ExtensionFileTest, EveryByteOfTheMagicCounts)
{
    EXPECT_EQ(Check(WellFormedFile()), EXTENSION_FILE_OK);
    for (size_t i = 0; i < EXTENSION_MAGIC_SIZE; i++) {
        std::vector<uint8_t> file = WellFormedFile();
        // Flipping this bit changes any byte: letters go to the other case and the closing zero
        // becomes a space, so case and terminator both count.
        file[i] ^= 0x20;
        EXPECT_EQ(Check(file), EXTENSION_FILE_BAD_MAGIC) << "byte " << i;
    }
}

TEST(ExtensionFileTest, FilesThatBreakTheLayoutAreRefused)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        ExtensionFileCheck expected;
    };
    auto cut = [](std::vector<uint8_t> file, size_t size) {
        file.resize(size);
        return file;
    };
    // Replaces the header alone; the file keeps its length, so the header can claim more than is
    // present.
    auto withHeader = [](std::vector<uint8_t> file, uint32_t relocCount, uint32_t imageSize) {
        WriteExtensionHeader(MakeExtensionHeader(0, 104, relocCount, imageSize), file.data());
        return file;
    };
    std::vector<uint8_t> trailing = WellFormedFile();
    trailing.resize(trailing.size() + 7, 0xAA);
    // The limits are exact: 97 + 104, 105 + 96 and 197 + 4 each give 201, one past the 200-byte
    // image. The two blocks may overlap, as they do at 96 and 104. Huge values must not wrap in 32
    // bits: 0x40000000 * 4 would become 0, 0xFFFFFFF0 + 104 would become 88 and 0xFFFFFFFE + 4
    // would become 2, all seemingly in range. Ten bytes of the magic count as truncated but ten of
    // 'x' as bad magic, so a short file is still judged by the bytes it has.
    const Case cases[] = {
        {"bytes after the list are ignored", trailing, EXTENSION_FILE_OK},
        {"blocks ending at the end of the image", WellFormedFile(96, 104, {0, 196}), EXTENSION_FILE_OK},
        {"empty file", {}, EXTENSION_FILE_TRUNCATED},
        {"part of the magic", cut(WellFormedFile(), 10), EXTENSION_FILE_TRUNCATED},
        {"part of something else", std::vector<uint8_t>(10, 'x'), EXTENSION_FILE_BAD_MAGIC},
        {"half a header", cut(WellFormedFile(), 24), EXTENSION_FILE_TRUNCATED},
        {"image cut short", cut(WellFormedFile(), 32 + 150), EXTENSION_FILE_TRUNCATED},
        {"list cut short", cut(WellFormedFile(), WellFormedFile().size() - 1), EXTENSION_FILE_TRUNCATED},
        {"a list longer than any file", withHeader(WellFormedFile(), 0x40000000, 200), EXTENSION_FILE_TRUNCATED},
        {"an image longer than any file", withHeader(WellFormedFile(), 2, 0xFFFFFFFF), EXTENSION_FILE_TRUNCATED},
        {"export block past the image", WellFormedFile(97), EXTENSION_FILE_BAD_OFFSET},
        {"import block past the image", WellFormedFile(0, 105), EXTENSION_FILE_BAD_OFFSET},
        {"export block offset that wraps", WellFormedFile(0xFFFFFFF0), EXTENSION_FILE_BAD_OFFSET},
        {"relocated word across the end", WellFormedFile(0, 104, {197}), EXTENSION_FILE_BAD_OFFSET},
        {"relocated word offset that wraps", WellFormedFile(0, 104, {0, 0xFFFFFFFE}), EXTENSION_FILE_BAD_OFFSET},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check(c.file), c.expected) << c.name;
}

}  // namespace
