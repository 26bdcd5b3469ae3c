// The video BIOS as a program calls it: interrupt 10h through the DPMI host's
// real-mode interrupt service, checked against the card and its DAC.
#include "platform/int10_video_bios.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/dpmi.h"
#include "platform/interrupts.h"
#include "platform/ports.h"
#include "platform/registers.h"
#include "platform/text_screen.h"
#include "platform/vga.h"
#include "platform/vga_dac.h"
#include "platform/video_card.h"
#include "support/fresh_machine.h"

namespace {

class VideoBiosTest : public FreshMachine {};

Registers Call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
{
    Registers regs{};
    regs.ax = ax;
    regs.bx = bx;
    regs.cx = cx;
    regs.dx = dx;
    RealModeInterrupt(VIDEO_BIOS_INTERRUPT, regs);
    return regs;
}

bool SameColor(DacColor a, DacColor b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

TEST_F(VideoBiosTest, Mode13hClearsVideoMemoryAndLoadsTheDefaultPalette)
{
    std::memset(VideoMemory(), 0xAA, VideoMemorySize());
    OutPortByte(DAC_PIXEL_MASK_PORT, 0x0F);
    Call(0x0013);
    EXPECT_EQ(VideoMode(), VIDEO_MODE_320X200X8);
    for (uint32_t i = 0; i < 64000; ++i)
        ASSERT_EQ(VideoMemory()[i], 0) << "byte " << i;
    EXPECT_EQ(DacPixelMask(), 0xFF);
    // The colours a PC showed: the sixteen text colours, the grey ramp after
    // them, the first hue ring, and black at the end.
    const struct {
        int index;
        DacColor color;
    } expected[] = {
        {0, {0, 0, 0}},      {1, {0, 0, 42}},     {6, {42, 21, 0}},   {7, {42, 42, 42}},
        {8, {21, 21, 21}},   {14, {63, 63, 21}},  {15, {63, 63, 63}}, {16, {0, 0, 0}},
        {23, {24, 24, 24}},  {31, {63, 63, 63}},  {32, {0, 0, 63}},   {36, {63, 0, 63}},  {40, {63, 0, 0}},
        {248, {0, 0, 0}},    {255, {0, 0, 0}},
    };
    for (const auto& e : expected)
        EXPECT_TRUE(SameColor(DacEntry(e.index), e.color)) << "entry " << e.index;
}

TEST_F(VideoBiosTest, TextModeLeavesThePictureAndTheDac)
{
    Call(0x0013);
    SetDacEntry(5, {1, 2, 3});
    Call(0x0003);
    EXPECT_EQ(VideoMode(), VIDEO_MODE_TEXT);
    VideoPicture picture;
    EXPECT_FALSE(DisplayedPicture(&picture));
    EXPECT_TRUE(SameColor(DacEntry(5), {1, 2, 3}));
}

TEST_F(VideoBiosTest, AModeTheCardLacksChangesNothing)
{
    Call(0x0013);
    VideoMemory()[10] = 7;
    SetDacEntry(3, {9, 9, 9});
    for (uint16_t ax : {0x0012, 0x0001, 0x0093}) {
        Call(ax);
        EXPECT_EQ(VideoMode(), VIDEO_MODE_320X200X8) << std::hex << ax;
        EXPECT_EQ(VideoMemory()[10], 7) << std::hex << ax;
        EXPECT_TRUE(SameColor(DacEntry(3), {9, 9, 9})) << std::hex << ax;
    }
}

TEST_F(VideoBiosTest, ACardWithoutTheExtensionLeavesVbeCallsAsTheyCame)
{
    VideoCard card = StandardVideoCard();
    card.vbeVersion = VBE_VERSION_NONE;
    InstallVideoCard(card);
    for (uint16_t ax : {0x4F00, 0x4F01, 0x4F02, 0x4F03, 0x4F05, 0x4F0A}) {
        Registers regs = Call(ax, 0x4105);
        EXPECT_NE(regs.ax, 0x004F) << std::hex << ax;
        EXPECT_EQ(regs.ax, ax) << "registers come back as they went";
        EXPECT_EQ(regs.bx, 0x4105);
    }
    EXPECT_EQ(VideoMode(), VIDEO_MODE_TEXT);
}

// The text screen at B8000h and the BIOS data area's cursor: blank in
// light grey at power-on and after every set of mode 03h.
TEST_F(VideoBiosTest, TextModeBlanksTheTextScreenAndHomesTheCursor)
{
    for (int pass = 0; pass < 2; ++pass) {
        const uint8_t* cells = ConventionalMemory() + 0xB8000;
        for (int i = 0; i < 80 * 25; ++i) {
            ASSERT_EQ(cells[2 * i], ' ') << "cell " << i;
            ASSERT_EQ(cells[2 * i + 1], 0x07) << "cell " << i;
        }
        EXPECT_EQ(ConventionalMemory()[0x449], 0x03);
        EXPECT_EQ(ConventionalMemory()[0x44A], 80);
        EXPECT_EQ(ConventionalMemory()[0x484], 24);
        const Registers cursor = Call(0x0300);
        EXPECT_EQ(cursor.dx, 0x0000);
        EXPECT_EQ(cursor.cx, 0x0607);
        TextScreenCells()[85] = {'x', 0x47};
        Call(0x0200, 0, 0, 0x0A05);
        Call(0x0013);
        Call(0x0003);
    }
}

TEST_F(VideoBiosTest, TheCursorIsPlacedShapedAndReadBack)
{
    Call(0x0200, 0, 0, 0x1804);  // row 24, column 4
    Registers cursor = Call(0x0300);
    EXPECT_EQ(cursor.dh, 24);
    EXPECT_EQ(cursor.dl, 4);
    EXPECT_EQ(ConventionalMemory()[0x450], 4);
    EXPECT_EQ(ConventionalMemory()[0x451], 24);
    EXPECT_EQ(TextScreenCursor().row, 24);
    EXPECT_EQ(TextScreenCursor().column, 4);
    // Off the screen: kept at its edge. Another page than the shown one is
    // not the cursor a user sees.
    Call(0x0200, 0, 0, 0x3090);
    EXPECT_EQ(Call(0x0300).dx, 0x184F);
    Call(0x0200, 0x0100, 0, 0x0101);
    EXPECT_EQ(Call(0x0300).dx, 0x184F);

    EXPECT_TRUE(TextScreenCursor().visible);
    Call(0x0100, 0, 0x2000);
    EXPECT_FALSE(TextScreenCursor().visible);
    EXPECT_EQ(Call(0x0300).cx, 0x2000);
    EXPECT_EQ(ConventionalMemory()[0x460], 0x00) << "the end line first";
    EXPECT_EQ(ConventionalMemory()[0x461], 0x20);
    Call(0x0100, 0, 0x0607);
    EXPECT_TRUE(TextScreenCursor().visible);
}

}  // namespace
