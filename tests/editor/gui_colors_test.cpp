// The seven GUI colours at every screen depth; at 8 bits from the palette on
// the DAC.
#include "editor/gui_colors.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "gfx/display/graphics_mode.h"
#include "gfx/gui/gui_colors.h"
#include "gfx/io/palette.h"
#include "support/fresh_machine.h"

namespace {

// The display state a mode set leaves, as far as the colours read it.
class GuiColorsTest : public FreshMachine {
protected:
    void SetUp() override
    {
        FreshMachine::SetUp();
        GuiColorsValid = 0;
    }
    void TearDown() override
    {
        ScreenDepth = 0;
        FreshMachine::TearDown();
    }
};

std::array<uint32_t, 7> GuiColors()
{
    return {GuiBlack, GuiWhite, GuiLightGrey, GuiGrey, GuiDarkGrey, GuiDarkCyan, GuiKhaki};
}

TEST_F(GuiColorsTest, PackedDepthsUseTheirConstants)
{
    struct Case {
        int depth;
        std::array<uint32_t, 7> colors;
    };
    const Case cases[] = {
        {15, {0x0000, 0x7FFF, 0x6318, 0x56B5, 0x294A, 0x0210, 0x56AA}},
        {16, {0x0000, 0xFFFF, 0xC618, 0xAD55, 0x52AA, 0x0410, 0xAD4A}},
        {24, {0x000000, 0xFFFFFF, 0xC0C0C0, 0xA8A8A8, 0x545454, 0x008080, 0xA8A854}},
        {32, {0x000000, 0xFFFFFF, 0xC0C0C0, 0xA8A8A8, 0x545454, 0x008080, 0xA8A854}},
        {0, {0x000000, 0xFFFFFF, 0xC0C0C0, 0xA8A8A8, 0x545454, 0x008080, 0xA8A854}},
    };
    for (const Case& c : cases) {
        ScreenDepth = c.depth;
        GuiColorsValid = 0;
        SetGuiColors();
        EXPECT_EQ(GuiColors(), c.colors) << "depth " << c.depth;
        EXPECT_EQ(GuiColorsValid, 1);
    }
}

TEST_F(GuiColorsTest, EightBitsTakeTheNearestEntriesOfTheHardwarePalette)
{
    ScreenDepth = 8;
    Palette palette;
    for (int i = 0; i < 256; ++i)
        palette[i] = {.blue = 200, .green = 10, .red = 10, .reserved = 0};
    // Entries as the DAC keeps them (components with the low two bits
    // clear) and a few near misses that only the DAC's own values decide.
    palette[3] = {.blue = 0, .green = 0, .red = 0, .reserved = 0};
    palette[40] = {.blue = 252, .green = 252, .red = 252, .reserved = 0};
    palette[41] = {.blue = 192, .green = 192, .red = 192, .reserved = 0};
    palette[42] = {.blue = 168, .green = 168, .red = 168, .reserved = 0};
    palette[43] = {.blue = 84, .green = 84, .red = 84, .reserved = 0};
    palette[44] = {.blue = 128, .green = 128, .red = 0, .reserved = 0};
    palette[45] = {.blue = 84, .green = 168, .red = 168, .reserved = 0};
    palette[46] = {.blue = 87, .green = 171, .red = 171, .reserved = 0};  // reads back as 84, 168, 168
    SetPalette(palette);

    SetGuiColors();
    EXPECT_EQ(GuiColors(), (std::array<uint32_t, 7>{3, 40, 41, 42, 43, 44, 46}));
    EXPECT_EQ(GuiColorsValid, 1);
}

TEST_F(GuiColorsTest, EightBitsOnAPaletteOfOneColourGive255)
{
    ScreenDepth = 8;
    Palette palette;
    for (int i = 0; i < 256; ++i)
        palette[i] = {.blue = 100, .green = 50, .red = 25, .reserved = 0};
    SetPalette(palette);
    SetGuiColors();
    for (uint32_t color : GuiColors())
        EXPECT_EQ(color, 255u);

    // At power-on the DAC is black throughout: the same tie.
    ResetMachine();
    SetGuiColors();
    EXPECT_EQ(GuiWhite, 255u);
}

}  // namespace
