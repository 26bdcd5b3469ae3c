// Palettes on the DAC model, read back through the DAC's own ports; fades on
// the machine clock; the nearest colour search.
#include "gfx/io/palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/fresh_machine.h"
#include "gfx/display/graphics_mode.h"
#include "platform/clock.h"
#include "platform/port61_system.h"
#include "platform/ports.h"
#include "platform/vga_dac.h"

namespace {

class PaletteTest : public FreshMachine {};

// Entry i: red i, green 255 - i, blue i * 7 (mod 256), reserved 0xEE.
void FillDistinct(Palette palette)
{
    for (int i = 0; i < 256; ++i)
        palette[i] = {.blue = uint8_t(i * 7), .green = uint8_t(255 - i), .red = uint8_t(i), .reserved = 0xEE};
}

void FillAll(Palette palette, uint8_t red, uint8_t green, uint8_t blue)
{
    for (int i = 0; i < 256; ++i)
        palette[i] = {.blue = blue, .green = green, .red = red, .reserved = 0};
}

// Plain ints, used both for six-bit values read from the DAC and for eight-bit colours to search
// for.
struct Rgb {
    int red, green, blue;
};

// What a program reads through 3C7h and 3C9h.
Rgb ReadDacThroughPorts(int index)
{
    // The index is written once; each read of the data port then moves the DAC on to the next
    // component, so the three reads must stay in this order.
    OutPortByte(DAC_READ_INDEX_PORT, static_cast<uint8_t>(index));
    Rgb color;
    color.red = InPortByte(DAC_DATA_PORT);
    color.green = InPortByte(DAC_DATA_PORT);
    color.blue = InPortByte(DAC_DATA_PORT);
    return color;
}

// The DAC holds six bits a component, so the low two are lost: entry 200 has red 200, green 55 and
// blue 120 and must read back as 50, 13 and 30.
TEST_F(PaletteTest, SetPaletteLoadsTheTopSixBitsOfEveryEntry)
{
    Palette palette;
    FillDistinct(palette);
    SetPalette(palette);
    for (int i = 0; i < 256; ++i) {
        Rgb dac = ReadDacThroughPorts(i);
        ASSERT_EQ(dac.red, palette[i].red >> 2) << "entry " << i;
        ASSERT_EQ(dac.green, palette[i].green >> 2) << "entry " << i;
        ASSERT_EQ(dac.blue, palette[i].blue >> 2) << "entry " << i;
    }
}

TEST_F(PaletteTest, SetPaletteOpensThePixelMask)
{
    // The DAC combines each pixel with this mask, so with 0 every pixel would show entry 0 and a
    // new palette would not be seen.
    OutPortByte(DAC_PIXEL_MASK_PORT, 0x00);
    Palette palette;
    FillAll(palette, 1, 2, 3);
    SetPalette(palette);
    EXPECT_EQ(DacPixelMask(), 0xFF);
}

// Reading shifts the six bits back up without filling the low two, so full white comes back as 63
// x 4 = 252 and not 255.
TEST_F(PaletteTest, GetPaletteGivesComponentsWithTheLowTwoBitsClear)
{
    Palette written;
    FillDistinct(written);
    written[17] = {.blue = 255, .green = 255, .red = 255, .reserved = 0};
    SetPalette(written);

    Palette read;
    std::memset(read, 0x5A, sizeof read);
    GetPalette(read);
    EXPECT_EQ(read[17].red, 252);
    EXPECT_EQ(read[17].green, 252);
    EXPECT_EQ(read[17].blue, 252);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(read[i].red, written[i].red & 0xFC) << "entry " << i;
        ASSERT_EQ(read[i].green, written[i].green & 0xFC) << "entry " << i;
        ASSERT_EQ(read[i].blue, written[i].blue & 0xFC) << "entry " << i;
        ASSERT_EQ(read[i].reserved, 0x5A) << "reserved bytes stay as they are";
    }
}

// 130 is stored as 130 >> 2 = 32 and read back as 128; 7 becomes 1 and then 4. The neighbours 199
// and 201 must stay 0, so one entry's write may not run on into the next.
TEST_F(PaletteTest, SingleEntriesGoThroughThePorts)
{
    OutPortByte(DAC_PIXEL_MASK_PORT, 0x00);
    SetPaletteEntry(200, 255, 130, 7);
    EXPECT_EQ(DacPixelMask(), 0xFF);
    Rgb dac = ReadDacThroughPorts(200);
    EXPECT_EQ(dac.red, 63);
    EXPECT_EQ(dac.green, 32);
    EXPECT_EQ(dac.blue, 1);

    // Start at -1, which no component can be, so an output left unset would show.
    int red = -1, green = -1, blue = -1;
    GetPaletteEntry(200, &red, &green, &blue);
    EXPECT_EQ(red, 252);
    EXPECT_EQ(green, 128);
    EXPECT_EQ(blue, 4);
    EXPECT_TRUE(ReadDacThroughPorts(199).red == 0 && ReadDacThroughPorts(201).red == 0);
}

TEST_F(PaletteTest, LevelsScaleEveryComponentAndLeaveThePaletteAlone)
{
    Palette palette;
    FillAll(palette, 200, 100, 40);
    Palette original;
    std::memcpy(original, palette, sizeof palette);

    struct Case {
        int level;
        int red, green, blue;  // 8-bit components after scaling
    };
    // A component is multiplied by the level and divided by 64: 100 at level 16 gives 25, which
    // the DAC holds as 6. Levels above 64 act as 64 and levels below 0 as 0.
    const Case cases[] = {
        {64, 200, 100, 40}, {32, 100, 50, 20}, {16, 50, 25, 10},
        {0, 0, 0, 0},       {99, 200, 100, 40}, {-5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SetPaletteLevel(c.level, palette);
        Rgb dac = ReadDacThroughPorts(123);
        EXPECT_EQ(dac.red, c.red >> 2) << "level " << c.level;
        EXPECT_EQ(dac.green, c.green >> 2) << "level " << c.level;
        EXPECT_EQ(dac.blue, c.blue >> 2) << "level " << c.level;
    }
    EXPECT_EQ(std::memcmp(palette, original, sizeof palette), 0);
}

TEST_F(PaletteTest, FadesEndDarkAndBright)
{
    Palette palette;
    FillAll(palette, 255, 128, 64);
    FadeOut(palette, 0);
    EXPECT_EQ(ReadDacThroughPorts(0).red, 0);
    EXPECT_EQ(ReadDacThroughPorts(255).green, 0);

    // The counter's value before the fade, so that the check below covers the fade in alone.
    uint64_t before = DacGeneration();
    FadeIn(palette, 0);
    Rgb full = ReadDacThroughPorts(77);
    EXPECT_EQ(full.red, 63);
    EXPECT_EQ(full.green, 32);
    EXPECT_EQ(full.blue, 16);
    // Red 255 takes a new six-bit value at every level from 2 up.
    EXPECT_GE(DacGeneration() - before, 63u * 256u);
}

TEST_F(PaletteTest, FadeDelayCountsRefreshToggles)
{
    // The bounds below are tight, so the time must come from the simulated clock and not from the
    // host's speed.
    ASSERT_TRUE(MachineClockIsVirtual());
    // Without the retrace waits only the fade's own waiting moves the clock.
    struct RetraceOff {
        // Tied to an object's lifetime so that the setting is turned on again however the test
        // ends.
        RetraceOff() { RetraceSync = 0; }
        ~RetraceOff() { RetraceSync = 1; }
    } retraceOff;
    Palette palette;
    FillAll(palette, 255, 255, 255);

    uint64_t start = MachineMicros();
    FadeOut(palette, 0);
    EXPECT_EQ(MachineMicros(), start) << "no delay, no wait";

    start = MachineMicros();
    FadeIn(palette, 2);
    uint64_t waited = MachineMicros() - start;
    // 65 steps, each after 2 x 256 changes of a toggle that changes every
    // 15 us (a step may start just before a change).
    const uint64_t changes = 65ull * 2 * 256;
    // 65 x 512 = 33280 changes at 15 us are 499200 us. The lower bound lets each step gain one
    // change, the upper one lets it lose two, which gives 498225 to 501150 us.
    EXPECT_GE(waited, (changes - 65) * REFRESH_TOGGLE_MICROS);
    EXPECT_LE(waited, (changes + 2 * 65) * REFRESH_TOGGLE_MICROS);
    EXPECT_EQ(ReadDacThroughPorts(5).blue, 63);
}

TEST_F(PaletteTest, FindColorTakesTheLeastSumOfDifferences)
{
    Palette palette;
    FillAll(palette, 255, 255, 255);
    palette[0] = {.blue = 0, .green = 0, .red = 0, .reserved = 0};
    palette[7] = {.blue = 0, .green = 0, .red = 0, .reserved = 0};
    palette[10] = {.blue = 0, .green = 0, .red = 200, .reserved = 0};
    // Distance to (100, 100, 100): entry 20 is 60 + 60 + 0 = 120, entry 21
    // 0 + 0 + 110 = 110. A squared distance would pick 20.
    palette[20] = {.blue = 100, .green = 40, .red = 160, .reserved = 0};
    // With squares, entry 20 would score 3600 + 3600 = 7200 and entry 21 12100, so this pair tells
    // the two measures apart.
    palette[21] = {.blue = 210, .green = 100, .red = 100, .reserved = 0};

    struct Case {
        int red, green, blue, expected;
    };
    // The second case has 10 + 10 + 5 = 25 to entry 10, against 205 to black. Where distances are
    // equal, the highest index wins.
    const Case cases[] = {
        {0, 0, 0, 7},          // two blacks: the higher index
        {190, 10, 5, 10},
        {100, 100, 100, 21},
        {250, 250, 250, 255},  // all the whites tie: the highest
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindColor(palette, c.red, c.green, c.blue), c.expected)
            << c.red << ", " << c.green << ", " << c.blue;
}

// Every entry is equally far from any colour, so the tie rule alone decides. The search may not
// stop at the first exact match, or black would give 0.
TEST_F(PaletteTest, FindColorOnAnAllBlackPaletteGives255)
{
    Palette palette;
    FillAll(palette, 0, 0, 0);
    const Rgb colors[] = {{0, 0, 0}, {255, 255, 255}, {12, 200, 99}};
    for (const Rgb& c : colors)
        EXPECT_EQ(FindColor(palette, c.red, c.green, c.blue), 255);
}

// A table index holds four bits each of red, green and blue, and each is multiplied by 16 before
// the search. So 0xF00 stands for red 240, and 0x888 for grey 128, where the many equal greys give
// 255.
TEST_F(PaletteTest, ColorTableLooksUpTwelveBitColoursRedHighest)
{
    Palette palette;
    FillAll(palette, 128, 128, 128);
    palette[1] = {.blue = 0, .green = 0, .red = 0, .reserved = 0};
    palette[2] = {.blue = 0, .green = 0, .red = 240, .reserved = 0};
    palette[3] = {.blue = 0, .green = 240, .red = 0, .reserved = 0};
    palette[4] = {.blue = 240, .green = 0, .red = 0, .reserved = 0};
    // One byte longer than the table, as a guard that must still hold 0xAB at the end.
    std::vector<uint8_t> table(COLOR_TABLE_SIZE + 1, 0xAB);
    BuildColorTable(palette, table.data());

    EXPECT_EQ(table[0x000], 1);
    EXPECT_EQ(table[0xF00], 2);
    EXPECT_EQ(table[0x0F0], 3);
    EXPECT_EQ(table[0x00F], 4);
    EXPECT_EQ(table[0x888], 255);
    // Samples the table against FindColor itself. The step is odd, so the low four bits run
    // through all their values.
    for (int i = 0; i < COLOR_TABLE_SIZE; i += 37)
        ASSERT_EQ(table[i], FindColor(palette, ((i >> 8) & 15) * 16, ((i >> 4) & 15) * 16, (i & 15) * 16))
            << "entry " << i;
    EXPECT_EQ(table[COLOR_TABLE_SIZE], 0xAB) << "nothing written past the table";
}

}  // namespace
