// Where the main view puts things on the 320 x 200 screen: the tile area at
// the top left, the status lines under it, the EDIT button and the edit grid
// at the top right, the colour swatches and the palette grid at the bottom
// right, the menu bar at the bottom left. Rectangles are x, y, width, height.
#pragma once
#include <cstdint>

// The tile area: at most 16 tiles of 8 pixels across, 160 pixel rows.
constexpr int32_t TILE_AREA_X = 0, TILE_AREA_Y = 0, TILE_AREA_WIDTH = 128, TILE_AREA_HEIGHT = 160;

// Status lines: offset and tile size, columns and rotation, format name.
constexpr int32_t STATUS_X = 0;
constexpr int32_t STATUS_LINE1_Y = 160, STATUS_LINE2_Y = 170, STATUS_LINE3_Y = 180;

constexpr int32_t EDIT_BUTTON_X = 165, EDIT_BUTTON_Y = 0, EDIT_BUTTON_WIDTH = 40, EDIT_BUTTON_HEIGHT = 14;
constexpr int32_t EDIT_LABEL_X = 170, EDIT_LABEL_Y = 0;

// The edit grid: a one-pixel frame at (165, 15), cell (c, r) a square at
// (166 + s c, 16 + s r), s the grid's cell size (8 for a tile,
// editor/editing/edit_grid.h).
constexpr int32_t EDIT_FRAME_X = 165, EDIT_FRAME_Y = 15;
constexpr int32_t EDIT_GRID_X = 166, EDIT_GRID_Y = 16;

// The palette grid: colour i at (160 + 10 (i mod 16), 152 + 3 (i / 16)), 10 x 3.
constexpr int32_t PALETTE_X = 160, PALETTE_Y = 152, PALETTE_WIDTH = 160, PALETTE_HEIGHT = 48;
constexpr int32_t PALETTE_CELL_WIDTH = 10, PALETTE_CELL_HEIGHT = 3, PALETTE_COLUMNS = 16;

// The swatches of the left and the right colour: an outline and its inside.
constexpr int32_t SWATCH_X = 140, SWATCH_WIDTH = 16, SWATCH_HEIGHT = 24;
constexpr int32_t LEFT_SWATCH_Y = 152, RIGHT_SWATCH_Y = 175;

// The menu bar: eight 8 x 8 cells; the hovered cell's label beside it.
constexpr int32_t MENU_X = 0, MENU_Y = 192, MENU_WIDTH = 64, MENU_HEIGHT = 8, MENU_CELL = 8;
constexpr int32_t MENU_LABEL_X = 66, MENU_LABEL_Y = 190;

// The whole screen, where the frame takes its presses.
constexpr int32_t VIEW_WIDTH = 320, VIEW_HEIGHT = 200;
