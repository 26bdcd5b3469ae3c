// The demo ROM the build makes: a few hundred KiB with a picture for each
// built-in format at the offset its 1BPP title page names, each filling the
// default page and using the colours its format has, and a 512-byte SNES
// palette to go with it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "editor/formats/tile_reference.h"

namespace {

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(DemoRomTest, EachFormatHasAPictureAtItsOffset)
{
    const std::vector<uint8_t> rom = ReadBytes(KELP_BINARY_DIR "/demo/demo.smc");
    ASSERT_GE(rom.size(), 128u * 1024) << "build the demo_rom target";
    EXPECT_LE(rom.size(), 1024u * 1024);
    struct Picture {
        int slot;
        size_t offset;
        size_t colours;  // at least this many distinct colours on the page
    };
    for (const Picture& p : {Picture{1, 0x00000, 2}, Picture{2, 0x01000, 4}, Picture{3, 0x04000, 16},
                             Picture{4, 0x10000, 200}, Picture{5, 0x20000, 100}}) {
        const size_t tileBytes = 8 * size_t(BUILTIN_BITS[p.slot]);
        ASSERT_LE(p.offset + 320 * tileBytes, rom.size());
        std::set<int> seen;
        // Most tile rows of the 16 x 20 page have more than one colour: the
        // picture fills the page (a title line or a margin may be blank).
        int filledRows = 0;
        for (int row = 0; row < 20; ++row) {
            std::set<int> inRow;
            for (int column = 0; column < 16; ++column) {
                const uint8_t* tile = &rom[p.offset + size_t(row * 16 + column) * tileBytes];
                for (int r = 0; r < 8; ++r)
                    for (int j = 0; j < 8; ++j)
                        inRow.insert(ReferencePixel(p.slot, tile, 8, j, r));
            }
            filledRows += inRow.size() > 1;
            seen.insert(inRow.begin(), inRow.end());
        }
        EXPECT_GE(filledRows, 16) << "slot " << p.slot;
        EXPECT_GE(seen.size(), p.colours) << "slot " << p.slot;
    }
    EXPECT_EQ(ReadBytes(KELP_BINARY_DIR "/demo/demo.cg").size(), 512u);
}

}  // namespace
