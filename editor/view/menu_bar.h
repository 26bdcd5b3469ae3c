// The main view's menu bar: eight 8 x 8 icons at the bottom left of the
// screen, the label of the hovered one beside them, and the command a left
// click on each starts.
// Implemented in editor/view/menu_bar.cpp.
#pragma once
#include <array>
#include <cstdint>

constexpr int MENU_COMMANDS = 8;
constexpr int MENU_ICONS_WIDTH = 64;
constexpr int MENU_ICONS_HEIGHT = 8;
// The transparent index of MenuIcons.
constexpr uint8_t MENU_ICONS_KEY = 255;

// The eight icons side by side in menu order, one palette index a pixel,
// 64 a row. They use indices 0-15 as they stand, so they take the colours
// the loaded palette gives those indices.
extern const std::array<uint8_t, MENU_ICONS_WIDTH * MENU_ICONS_HEIGHT> MenuIcons;

// "Goto", "Save", "Load Pal", "Mod Pal", "Save Pal", "Copy", "Paste", "Help".
const char* MenuLabel(int k);

// Runs menu command k (0-7) for a click on its cell; Goto, Save and the
// palette commands (Load Pal, Mod Pal on LeftColor, Save Pal) run their
// dialogs inside this frame (editor/dialogs/, editor/palettes/). What the
// command changed in the ROM or the palette becomes one step of undo
// (editor/editing/edit_history.h).
void RunMenuCommand(int k);

// Draws the bar: its grey fill, the hover highlight and label when the
// pointer is over a cell, then the icons.
void DrawMenuBar();
