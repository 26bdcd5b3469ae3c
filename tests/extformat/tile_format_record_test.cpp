// The 100-byte TileFormat record of extension files.
#include "extformat/tile_format_record.h"

#include <vector>

#include <gtest/gtest.h>

#include "extformat/little_endian.h"

namespace {

// Checks the record as 25 little-endian words: fields set in the struct must come out at fixed
// byte offsets and survive a read and second write, and the slot numbers, byte offset divided by
// 4, must be sorted rightly into pointers and plain values.
TEST(TileFormatRecordTest, FieldsSitInTheirSlots)
{
    ExtensionTileFormat format{};
    format.draw = 0x100;
    format.setRows = 0x134;
    format.bitsPerPixel = -1;
    format.maxColor = 255;
    format.name = 0x2000;
    format.helpPages = 0x3000;
    format.getEditHeight = 0x14C;
    format.keyCodes[0] = 0x22;
    format.keyCodes[3] = 0xD0;
    format.keyHandlers[0] = 0x154;
    format.keyHandlers[3] = 0x160;
    // The filler makes a skipped slot read as 0xEEEEEEEE, so the zero expected at offset 4 proves
    // that an unset field is written too.
    std::vector<uint8_t> bytes(TILE_FORMAT_RECORD_SIZE, 0xEE);
    WriteTileFormatRecord(format, bytes.data());
    EXPECT_EQ(ReadLittle32(&bytes[0]), 0x100u);
    EXPECT_EQ(ReadLittle32(&bytes[4]), 0u);
    EXPECT_EQ(ReadLittle32(&bytes[52]), 0x134u);
    EXPECT_EQ(ReadLittle32(&bytes[56]), 0xFFFFFFFFu);
    EXPECT_EQ(ReadLittle32(&bytes[60]), 255u);
    EXPECT_EQ(ReadLittle32(&bytes[64]), 0x2000u);
    EXPECT_EQ(ReadLittle32(&bytes[68]), 0x3000u);
    EXPECT_EQ(ReadLittle32(&bytes[76]), 0x14Cu);
    EXPECT_EQ(ReadLittle32(&bytes[80]), 0xD0000022u) << "key codes are four single bytes";
    EXPECT_EQ(ReadLittle32(&bytes[84]), 0x154u);
    EXPECT_EQ(ReadLittle32(&bytes[96]), 0x160u);

    ExtensionTileFormat back;
    ReadTileFormatRecord(bytes.data(), &back);
    std::vector<uint8_t> again(TILE_FORMAT_RECORD_SIZE, 0);
    WriteTileFormatRecord(back, again.data());
    EXPECT_EQ(again, bytes);
    EXPECT_EQ(back.bitsPerPixel, -1);
}

// Handlers, the name and the help list are addresses; bitsPerPixel,
// maxColor and the key codes are not, so no relocation may name them.
TEST(TileFormatRecordTest, OnlyTheAddressSlotsHoldPointers)
{
    std::vector<int> values;
    // Starts one below the first slot and ends one past the last, 24, so both out-of-range numbers
    // must be reported as holding no pointer. Within range, offsets 56, 60 and 80 give slots 14,
    // 15 and 20.
    for (int slot = -1; slot <= TILE_FORMAT_SLOTS; slot++) {
        if (!TileFormatSlotHoldsPointer(slot))
            values.push_back(slot);
    }
    EXPECT_EQ(values, (std::vector<int>{-1, 14, 15, 20, 25}));
}

}  // namespace
