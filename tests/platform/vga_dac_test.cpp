// The DAC model at register level: what a program sees through ports
// 3C6h-3C9h, and what the video BIOS and back ends see beside them.
#include "platform/vga_dac.h"

#include <gtest/gtest.h>

#include "support/fresh_machine.h"
#include "platform/ports.h"

namespace {

class VgaDacTest : public FreshMachine {};

// The three components go through one data port and are told apart by their order alone, so the
// index must be written first and all three must follow.
void WriteEntryThroughPorts(uint8_t index, uint8_t red, uint8_t green, uint8_t blue)
{
    OutPortByte(DAC_WRITE_INDEX_PORT, index);
    OutPortByte(DAC_DATA_PORT, red);
    OutPortByte(DAC_DATA_PORT, green);
    OutPortByte(DAC_DATA_PORT, blue);
}

// Needs the read index set beforehand. Three reads use up one entry and move the index on, so
// calls in a row return consecutive entries.
DacColor ReadNextEntry()
{
    DacColor color;
    color.red = InPortByte(DAC_DATA_PORT);
    color.green = InPortByte(DAC_DATA_PORT);
    color.blue = InPortByte(DAC_DATA_PORT);
    return color;
}

::testing::AssertionResult SameColor(DacColor actual, DacColor expected)
{
    if (actual.red == expected.red && actual.green == expected.green && actual.blue == expected.blue)
        return ::testing::AssertionSuccess();
    // The casts print numbers; a uint8_t would be streamed as a character.
    return ::testing::AssertionFailure()
           << "got (" << int(actual.red) << ", " << int(actual.green) << ", " << int(actual.blue)
           << "), want (" << int(expected.red) << ", " << int(expected.green) << ", "
           << int(expected.blue) << ")";
}

TEST_F(VgaDacTest, PowersOnBlackWithFullMaskInWriteState)
{
    for (int i = 0; i < 256; ++i)
        ASSERT_TRUE(SameColor(DacEntry(i), {0, 0, 0})) << "entry " << i;
    EXPECT_EQ(DacPixelMask(), 0xFF);
    EXPECT_EQ(InPortByte(DAC_PIXEL_MASK_PORT), 0xFF);
    // In the write state this port reads 0; 3 would mean that the read index was set last.
    EXPECT_EQ(InPortByte(DAC_READ_INDEX_PORT), 0);
    EXPECT_EQ(InPortByte(DAC_WRITE_INDEX_PORT), 0);
}

TEST_F(VgaDacTest, DataWritesFillConsecutiveEntriesAndWrapAfter255)
{
    // Nine components from 254 on fill entries 254, 255 and, after the wrap, 0, which leaves the
    // index at 1.
    OutPortByte(DAC_WRITE_INDEX_PORT, 254);
    const uint8_t components[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (uint8_t c : components)
        OutPortByte(DAC_DATA_PORT, c);
    EXPECT_TRUE(SameColor(DacEntry(254), {1, 2, 3}));
    EXPECT_TRUE(SameColor(DacEntry(255), {4, 5, 6}));
    EXPECT_TRUE(SameColor(DacEntry(0), {7, 8, 9}));
    EXPECT_EQ(InPortByte(DAC_WRITE_INDEX_PORT), 1) << "the index the next access uses";
}

TEST_F(VgaDacTest, ComponentsKeepTheirLowSixBits)
{
    // Masking with 3Fh turns FFh into 63, 40h into 0 and C1h into 1.
    WriteEntryThroughPorts(9, 0xFF, 0x40, 0xC1);
    EXPECT_TRUE(SameColor(DacEntry(9), {63, 0, 1}));
    OutPortByte(DAC_READ_INDEX_PORT, 9);
    EXPECT_TRUE(SameColor(ReadNextEntry(), {63, 0, 1}));
    // The direct path masks in the same way: 7Fh becomes 63, 80h becomes 0 and 3Fh stays 63.
    SetDacEntry(10, {0x7F, 0x80, 0x3F});
    EXPECT_TRUE(SameColor(DacEntry(10), {63, 0, 63}));
}

TEST_F(VgaDacTest, AnEntryChangesOnlyWhenItsBlueComponentArrives)
{
    SetDacEntry(3, {10, 20, 30});
    OutPortByte(DAC_WRITE_INDEX_PORT, 3);
    OutPortByte(DAC_DATA_PORT, 40);
    OutPortByte(DAC_DATA_PORT, 50);
    // Red and green are held back until blue completes the entry, so no half-changed colour is
    // visible here.
    EXPECT_TRUE(SameColor(DacEntry(3), {10, 20, 30}));
    OutPortByte(DAC_DATA_PORT, 60);
    EXPECT_TRUE(SameColor(DacEntry(3), {40, 50, 60}));
}

TEST_F(VgaDacTest, SettingAnIndexStartsAgainAtRed)
{
    OutPortByte(DAC_WRITE_INDEX_PORT, 5);
    OutPortByte(DAC_DATA_PORT, 33);  // a red left hanging
    // If the index write kept the hanging red, 1 would be taken as green and the components would
    // land one place off.
    WriteEntryThroughPorts(6, 1, 2, 3);
    EXPECT_TRUE(SameColor(DacEntry(6), {1, 2, 3}));
    EXPECT_TRUE(SameColor(DacEntry(5), {0, 0, 0}));

    SetDacEntry(7, {11, 12, 13});
    OutPortByte(DAC_READ_INDEX_PORT, 7);
    // Uses up the red of entry 7. Without a fresh start at the second index write, the read below
    // would begin with green, 12.
    InPortByte(DAC_DATA_PORT);
    OutPortByte(DAC_READ_INDEX_PORT, 7);
    EXPECT_TRUE(SameColor(ReadNextEntry(), {11, 12, 13}));
}

TEST_F(VgaDacTest, DataReadsAdvanceThroughEntriesAndWrap)
{
    SetDacEntry(255, {1, 2, 3});
    SetDacEntry(0, {4, 5, 6});
    SetDacEntry(1, {7, 8, 9});
    // Starts at the last entry so that the second read has to wrap to entry 0.
    OutPortByte(DAC_READ_INDEX_PORT, 255);
    EXPECT_TRUE(SameColor(ReadNextEntry(), {1, 2, 3}));
    EXPECT_TRUE(SameColor(ReadNextEntry(), {4, 5, 6}));
    EXPECT_TRUE(SameColor(ReadNextEntry(), {7, 8, 9}));
}

TEST_F(VgaDacTest, StatePortTellsTheLastIndexSet)
{
    OutPortByte(DAC_READ_INDEX_PORT, 4);
    EXPECT_EQ(InPortByte(DAC_READ_INDEX_PORT), 3);
    OutPortByte(DAC_WRITE_INDEX_PORT, 4);
    EXPECT_EQ(InPortByte(DAC_READ_INDEX_PORT), 0);
}

TEST_F(VgaDacTest, PixelMaskReadsBackAsWritten)
{
    OutPortByte(DAC_PIXEL_MASK_PORT, 0x0F);
    EXPECT_EQ(InPortByte(DAC_PIXEL_MASK_PORT), 0x0F);
    EXPECT_EQ(DacPixelMask(), 0x0F);
}

TEST_F(VgaDacTest, DirectAccessLeavesThePortStateAlone)
{
    SetDacEntry(20, {1, 1, 1});
    SetDacEntry(21, {2, 2, 2});
    OutPortByte(DAC_READ_INDEX_PORT, 20);
    InPortByte(DAC_DATA_PORT);  // red of 20
    // Falls between the red and green reads of entry 20. If direct access shared the port's index
    // or component position, the three reads below would not give 1, 1, 2.
    SetDacEntry(40, {9, 9, 9});
    EXPECT_TRUE(SameColor(DacEntry(40), {9, 9, 9}));
    EXPECT_EQ(InPortByte(DAC_DATA_PORT), 1);  // green of 20
    EXPECT_EQ(InPortByte(DAC_DATA_PORT), 1);  // blue of 20
    EXPECT_EQ(InPortByte(DAC_DATA_PORT), 2);  // red of 21
}

TEST_F(VgaDacTest, DirectAccessOutsideTheTableIsHarmless)
{
    // Entries 255 and 0 are checked as well, since an index cut to eight bits would turn -1 into
    // 255 and 256 into 0.
    SetDacEntry(-1, {5, 5, 5});
    SetDacEntry(256, {5, 5, 5});
    EXPECT_TRUE(SameColor(DacEntry(-1), {0, 0, 0}));
    EXPECT_TRUE(SameColor(DacEntry(256), {0, 0, 0}));
    EXPECT_TRUE(SameColor(DacEntry(255), {0, 0, 0}));
    EXPECT_TRUE(SameColor(DacEntry(0), {0, 0, 0}));
}

TEST_F(VgaDacTest, GenerationCountsChangesOnly)
{
    uint64_t start = DacGeneration();
    WriteEntryThroughPorts(1, 10, 20, 30);
    uint64_t afterPorts = DacGeneration();
    EXPECT_GT(afterPorts, start);
    // Repeats the same colour through both paths, ports and direct, because neither may count it
    // as a change.
    WriteEntryThroughPorts(1, 10, 20, 30);
    SetDacEntry(1, {10, 20, 30});
    EXPECT_EQ(DacGeneration(), afterPorts) << "the same colour again is no change";
    SetDacEntry(1, {10, 20, 31});
    EXPECT_GT(DacGeneration(), afterPorts);
    uint64_t beforeMask = DacGeneration();
    // The mask changes the colours shown without touching an entry, so it has to count as a change
    // too.
    OutPortByte(DAC_PIXEL_MASK_PORT, 0x7F);
    EXPECT_GT(DacGeneration(), beforeMask);
}

TEST_F(VgaDacTest, ResetBringsBackPowerOnState)
{
    WriteEntryThroughPorts(100, 63, 63, 63);
    OutPortByte(DAC_PIXEL_MASK_PORT, 0);
    OutPortByte(DAC_READ_INDEX_PORT, 7);
    // Taken after the writes above, so only the reset can raise it. The count must go on across a
    // reset: one that started over could match a value a back end has already drawn.
    uint64_t before = DacGeneration();
    ResetMachine();
    EXPECT_TRUE(SameColor(DacEntry(100), {0, 0, 0}));
    EXPECT_EQ(InPortByte(DAC_PIXEL_MASK_PORT), 0xFF);
    EXPECT_EQ(InPortByte(DAC_READ_INDEX_PORT), 0);
    EXPECT_GT(DacGeneration(), before) << "a back end must redraw after a reset";
}

}  // namespace
