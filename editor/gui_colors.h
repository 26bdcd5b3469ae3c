// Computing the seven GUI colours (gfx/gui/gui_colors.h) for the current
// display and palette. Implemented in editor/gui_colors.cpp.
#pragma once
#include <cstdint>

// 0 at load and after CreateDesktop; 1 once SetGuiColors has run since.
extern int32_t GuiColorsValid;

// Sets the seven colours for the current ScreenDepth: at 8 bits the nearest
// entries of the hardware palette, at 15 and 16 bits the packed 5-5-5 and
// 5-6-5 values, at other depths 0xRRGGBB. Sets GuiColorsValid. Call it after
// every change of the hardware palette.
void SetGuiColors();
