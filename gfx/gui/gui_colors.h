// The seven colours the main view and the window toolkit draw with: pixel
// values in the format of the current screen depth (a palette index at 8
// bits). The library owns them so that it links without the editor; the
// editor's SetGuiColors (editor/gui_colors.h) fills them.
// Defined in gfx/gui/gui_colors.cpp.
#pragma once
#include <cstdint>

extern uint32_t GuiBlack;
extern uint32_t GuiWhite;
extern uint32_t GuiLightGrey;
extern uint32_t GuiGrey;
extern uint32_t GuiDarkGrey;
extern uint32_t GuiDarkCyan;
extern uint32_t GuiKhaki;
