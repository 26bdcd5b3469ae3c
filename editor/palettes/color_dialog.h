// The palette editor, the menu's Mod Pal: one colour of EditorPalette set
// with three scroll bars, red, green and blue, in the console's own steps:
// five bits a component, levels 0 to 31, a level L the component 8 x L (as
// a SNES colour word loads, editor/palettes/snes_color.h), so that a colour
// saved as SNES words is saved as it was edited. Each bar has full strength
// at its top: its up arrow raises the level and its down arrow lowers it,
// the thumb moving the way the arrow points. Beside the bars: the levels
// and the colour's 15-bit word in hexadecimal ($7FFF for white). The
// display follows each move at once; EditorPalette takes the colour when
// the window is closed with its close box. The window takes keys at once:
// Esc closes it without a change, the display's entry as it was.
//
// The window keeps its state in its data words: 0-2 the red, green and blue
// levels, 3 the index edited. Each bar's id less 100 is the word it sets.
//
// Implemented in editor/palettes/color_dialog.cpp.
#pragma once
#include <cstdint>

#include "gfx/gui/window.h"

constexpr int32_t COLOR_BAR_RED_ID = 100;
constexpr int32_t COLOR_BAR_GREEN_ID = 101;
constexpr int32_t COLOR_BAR_BLUE_ID = 102;
constexpr int32_t COLOR_LEVELS = 31;  // the highest level, each bar's range

// "Pal #index" at (50, 25), 105 x 110, with its close box and the three bars;
// the levels those of the entry `index` (0-255) of EditorPalette (each
// component's top five bits). Runs it until it is closed.
void EditColorCommand(int32_t index);

// The arrows move a level one step (0 to 31), the thumb sets it; each shows
// on the display's entry at once. Draws the levels, the word and a swatch of
// the index beside the bars. Esc ends it, the display's entry put back. On
// MSG_DESTROY after the close box EditorPalette takes the colour, the
// display gets the whole palette again with its entry 255 white, and the
// modal loop ends.
int32_t ColorDialogProc(Window* window, int32_t message, WindowValue value);
