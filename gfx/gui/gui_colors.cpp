#include "gfx/gui/gui_colors.h"

// 0 until the editor computes them for the display.
uint32_t GuiBlack = 0;
uint32_t GuiWhite = 0;
uint32_t GuiLightGrey = 0;
uint32_t GuiGrey = 0;
uint32_t GuiDarkGrey = 0;
uint32_t GuiDarkCyan = 0;
uint32_t GuiKhaki = 0;
