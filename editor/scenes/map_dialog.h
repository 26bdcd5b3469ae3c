// The map view's dialog, "Map": where the map is and how it is laid out,
// asked for in one dialog whose fields are typed as Goto's (click one,
// type, Backspace, Left and Right edit it, Enter or OK takes it all):
//
//   Offset  the map's first entry: hexadecimal, or a SNES address
//   Size    its entries across and down: 32x32, 64x32, 32x64 or 64x64
//   8x8 tiles / 16x16 tiles   a button that turns from one to the other
//
// It opens with the last map's choice (32x32 of 8 x 8 tiles at first).
//
// Implemented in editor/scenes/map_dialog.cpp.
#pragma once
#include <cstdint>

#include "gfx/gui/window.h"

struct MapChoice {
    int32_t mapAt = 0;
    bool wide = false, tall = false;
    bool bigTiles = false;
    bool given = false;  // a map was chosen before: its offset fills the field
};

// Runs the dialog from `choice`; true after OK with an offset in the ROM
// and a size, which `choice` then holds. Cancel, and an offset or a size
// it cannot take (after a message saying why), leave `choice` as it was.
bool ChooseMap(MapChoice* choice);

constexpr int32_t MAP_OFFSET_FIELD_ID = 201;
constexpr int32_t MAP_SIZE_FIELD_ID = 202;
constexpr int32_t MAP_TILES_BUTTON_ID = 203;

// The dialog's handler: OK (or Enter in a field) takes the fields, Cancel
// nothing; the tiles button turns its caption. Then WindowHandler.
int32_t MapDialogProc(Window* window, int32_t message, WindowValue value);
// The size field: digits, "x", a space, Backspace, Left and Right reach it;
// Enter sends the dialog OK.
int32_t MapSizeFieldProc(Window* window, int32_t message, WindowValue value);
