/*
 * Fills seven shared colour variables with values in the form the current display takes. A
 * constant table pairs the address of each variable with its 8-bit components; SetGuiColors walks
 * it, chooses by ScreenDepth between a palette lookup and one of three packers, and raises the
 * flag last. The 8-bit results are palette indices, so they hold only for the palette they were
 * looked up in.
 */
#include "editor/gui_colors.h"

#include <array>

#include "gfx/display/graphics_mode.h"
#include "gfx/gui/gui_colors.h"
#include "gfx/io/palette.h"

int32_t GuiColorsValid = 0;

namespace {

struct GuiColor {
    uint32_t* value;
    uint8_t red, green, blue;
};

const std::array<GuiColor, 7> GUI_COLORS = {{
    {&GuiBlack, 0, 0, 0},
    {&GuiWhite, 255, 255, 255},
    {&GuiLightGrey, 192, 192, 192},
    {&GuiGrey, 168, 168, 168},
    {&GuiDarkGrey, 84, 84, 84},
    {&GuiDarkCyan, 0, 128, 128},
    {&GuiKhaki, 168, 168, 84},
}};

constexpr uint32_t Pack555(const GuiColor& c)
{
    return uint32_t(c.red >> 3) << 10 | uint32_t(c.green >> 3) << 5 | uint32_t(c.blue >> 3);
}

constexpr uint32_t Pack565(const GuiColor& c)
{
    // Green keeps six bits, so khaki (168, 168, 84) packs as 21, 42 and 10.
    return uint32_t(c.red >> 3) << 11 | uint32_t(c.green >> 2) << 5 | uint32_t(c.blue >> 3);
}

constexpr uint32_t PackRgb(const GuiColor& c)
{
    return uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
}

}  // namespace

void SetGuiColors()
{
    if (ScreenDepth == 8) {
        Palette hardware;
        GetPalette(hardware);
        for (const GuiColor& color : GUI_COLORS)
            *color.value = FindColor(hardware, color.red, color.green, color.blue);
    } else {
        for (const GuiColor& color : GUI_COLORS)
            *color.value = ScreenDepth == 15   ? Pack555(color)
                           : ScreenDepth == 16 ? Pack565(color)
                                               : PackRgb(color);
    }
    GuiColorsValid = 1;
}
