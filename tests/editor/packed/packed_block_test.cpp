// A packed block as the editor holds it, on a ROM block of its exact size:
// opened, RomData and RomSize are its unpacked bytes and the ROM waits
// aside; put back, exactly the block's bytes in the ROM change, or nothing
// when it does not fit; closed, the ROM shows at the block's offset. The
// ROM's edit history waits aside meanwhile, and both count for the unsaved
// state. Nothing stays allocated, also when memory runs out.
#include "editor/packed/packed_block.h"

#include <gtest/gtest.h>

#include "editor/editor_fixture.h"
#include "editor/editing/edit_history.h"
#include "tests/codecs/vector_cases.h"

namespace {

constexpr int32_t BLOCK_AT = 0x1003;

class PackedBlockTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        tiles_ = ReadVector("inputs/tiles_snes4bpp.bin");
        tiles_.resize(0x1000);
        liveBefore_ = LiveAllocations();
    }

    void TearDown() override
    {
        ClosePackedBlock();
        StopEditHistory();
        FailAllocationAt(0);
        FreeMemory(RomData);
        RomData = nullptr;
        EXPECT_EQ(LiveAllocations(), liveBefore_) << "blocks were left allocated";
        EditorTest::TearDown();
    }

    // RomData becomes noise with `stream` at BLOCK_AT.
    Bytes RomWithBlock(const Bytes& stream)
    {
        Bytes rom = RandomBytes(0x4000, 3);
        std::copy(stream.begin(), stream.end(), rom.begin() + BLOCK_AT);
        SetRom(rom);
        return rom;
    }

    Bytes tiles_;
    long liveBefore_ = 0;
};

TEST_F(PackedBlockTest, OpenShowsTheUnpackedBytesAndCloseTheRomAtTheBlock)
{
    const Codec& lz5 = *FindCodec("lz5");
    const Bytes stream = PackBytes(lz5, tiles_);
    const Bytes rom = RomWithBlock(stream);
    uint8_t* romBlock = RomData;
    RomOffset = BLOCK_AT;
    UnpackResult result;
    ASSERT_EQ(OpenPackedBlock(lz5, BLOCK_AT, 0, &result), CODEC_OK);
    EXPECT_TRUE(PackedBlockOpen());
    EXPECT_EQ(Rom(), tiles_);
    EXPECT_EQ(RomOffset, 0);
    EXPECT_EQ(OpenBlock.packedSize, stream.size());
    EXPECT_EQ(OpenBlock.room, stream.size());
    EXPECT_FALSE(PackedBlockChanged());
    ClosePackedBlock();
    EXPECT_FALSE(PackedBlockOpen());
    EXPECT_EQ(RomData, romBlock);
    EXPECT_EQ(Rom(), rom);
    EXPECT_EQ(RomOffset, BLOCK_AT);
}

TEST_F(PackedBlockTest, ABlockOffTheRomsEndIsNoBlockAndTheRomStaysShown)
{
    const Codec& lz2 = *FindCodec("lz2");
    Bytes stream = PackBytes(lz2, tiles_);
    stream.pop_back();  // its end marker past the ROM's end
    Bytes rom = RandomBytes(0x4000, 3);
    const int32_t last = int32_t(rom.size() - stream.size());
    std::copy(stream.begin(), stream.end(), rom.begin() + last);
    SetRom(rom);
    const struct {
        int32_t offset;
        int error;
    } cases[] = {{last, CODEC_NO_END}, {0x4000, CODEC_NO_END}, {-1, CODEC_NO_END}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        UnpackResult result;
        EXPECT_EQ(OpenPackedBlock(lz2, c.offset, 0, &result), c.error);
        EXPECT_FALSE(PackedBlockOpen());
        EXPECT_EQ(Rom(), rom);
    }
}

TEST_F(PackedBlockTest, PutBackWritesExactlyTheNewStreamWhenItFits)
{
    const Codec& lz2 = *FindCodec("lz2");
    // The block as an older tool packed it: the same bytes, all literals.
    const Bytes literals = LiteralLz2(tiles_);
    const Bytes rom = RomWithBlock(literals);
    UnpackResult result;
    ASSERT_EQ(OpenPackedBlock(lz2, BLOCK_AT, 0, &result), CODEC_OK);
    RomData[100] ^= 0x55;
    EXPECT_TRUE(PackedBlockChanged());
    Bytes edited = Rom();
    const PackedFit fit = PutPackedBlockBack();
    ASSERT_EQ(fit.error, CODEC_OK);
    EXPECT_EQ(fit.room, literals.size());
    EXPECT_FALSE(PackedBlockChanged());
    ClosePackedBlock();
    const Bytes stream = PackBytes(lz2, edited);
    EXPECT_EQ(fit.needs, stream.size());
    Bytes expected = rom;
    std::copy(stream.begin(), stream.end(), expected.begin() + BLOCK_AT);
    EXPECT_EQ(Rom(), expected) << "the rest of the old block's room stays as it was";
}

TEST_F(PackedBlockTest, ABlockThatGrowsPastItsRoomWritesNothing)
{
    const Codec& gba = *FindCodec("gba-lz10");
    const Bytes stream = PackBytes(gba, tiles_);
    const Bytes rom = RomWithBlock(stream);
    UnpackResult result;
    ASSERT_EQ(OpenPackedBlock(gba, BLOCK_AT, 0, &result), CODEC_OK);
    // The GBA's room runs to the end of the last word.
    EXPECT_EQ(OpenBlock.room, (stream.size() + 3) / 4 * 4);
    for (int i = 0; i < 64; ++i)
        RomData[i * 61] ^= uint8_t(i * 37 + 1);
    const PackedFit fit = PutPackedBlockBack();
    EXPECT_EQ(fit.error, CODEC_TOO_LARGE);
    EXPECT_GT(fit.needs, fit.room);
    EXPECT_TRUE(PackedBlockChanged());
    ClosePackedBlock();
    EXPECT_EQ(Rom(), rom);
}

TEST_F(PackedBlockTest, TheRomsHistoryWaitsAsideAndBothCountAsUnsaved)
{
    const Codec& hal = *FindCodec("hal");
    const Bytes rom = RomWithBlock(PackBytes(hal, tiles_));
    ASSERT_EQ(StartEditHistory(), 0);
    UnpackResult result;
    ASSERT_EQ(OpenPackedBlock(hal, BLOCK_AT, 0, &result), CODEC_OK);
    ASSERT_EQ(SetEditHistoryAside(), 0);
    EXPECT_FALSE(RomUnsaved());
    RomData[0] ^= 1;
    RecordChanges();
    EXPECT_TRUE(RomUnsaved());
    EXPECT_TRUE(UndoChange());
    EXPECT_FALSE(RomUnsaved()) << "the block is as it opened";
    EXPECT_TRUE(RedoChange());
    ASSERT_EQ(PutPackedBlockBack().error, CODEC_OK);
    ClosePackedBlock();
    BringEditHistoryBack();
    EXPECT_TRUE(RecordChanges());
    EXPECT_EQ(UndoableChanges(), 1);
    EXPECT_TRUE(RomUnsaved());
    EXPECT_TRUE(UndoChange());
    EXPECT_EQ(Rom(), rom) << "one undo takes the whole block back";
    EXPECT_FALSE(RomUnsaved());
}

// A palette change while a block is open stays the ROM's history's: it is
// unsaved throughout, and once the block is back an undo takes it away.
TEST_F(PackedBlockTest, APaletteChangeInABlockIsTheRomsToUndo)
{
    const Codec& hal = *FindCodec("hal");
    RomWithBlock(PackBytes(hal, tiles_));
    ASSERT_EQ(StartEditHistory(), 0);
    FollowPalette();
    const PaletteEntry before = EditorPalette[5];
    UnpackResult result;
    ASSERT_EQ(OpenPackedBlock(hal, BLOCK_AT, 0, &result), CODEC_OK);
    ASSERT_EQ(SetEditHistoryAside(), 0);
    EditorPalette[5].red ^= 0x20;
    EXPECT_TRUE(RecordChanges());
    EXPECT_TRUE(PaletteUnsaved());
    EXPECT_FALSE(RomUnsaved());
    EXPECT_FALSE(UndoChange()) << "the block's history holds no change";
    ClosePackedBlock();
    BringEditHistoryBack();
    EXPECT_FALSE(RecordChanges()) << "recorded once, while the block was open";
    EXPECT_TRUE(PaletteUnsaved());
    EXPECT_TRUE(UndoChange());
    EXPECT_EQ(EditorPalette[5].red, before.red);
    EXPECT_FALSE(PaletteUnsaved());
}

TEST_F(PackedBlockTest, WithoutMemoryNoBlockOpensAndNothingIsLeft)
{
    const Codec& lz2 = *FindCodec("lz2");
    const Bytes rom = RomWithBlock(PackBytes(lz2, tiles_));
    for (long call = 1; call <= 3; ++call) {
        SCOPED_TRACE(call);
        FailAllocationAt(call);
        UnpackResult result;
        EXPECT_EQ(OpenPackedBlock(lz2, BLOCK_AT, 0, &result), CODEC_NO_MEMORY);
        EXPECT_FALSE(PackedBlockOpen());
        EXPECT_EQ(Rom(), rom);
    }
    FailAllocationAt(0);
    UnpackResult result;
    ASSERT_EQ(OpenPackedBlock(lz2, BLOCK_AT, 0, &result), CODEC_OK);
    RomData[7] ^= 1;
    FailAllocationAt(1);
    EXPECT_EQ(PutPackedBlockBack().error, CODEC_NO_MEMORY);
}

}  // namespace
