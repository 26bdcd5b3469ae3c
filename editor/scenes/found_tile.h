// The main view put where a tile was found: one routine that sets the
// offset, the format, the palette and its rotation, and picks the tile into
// the edit grid, so that EDIT stores into it.
//
// Implemented in editor/scenes/found_tile.cpp.
#pragma once
#include <cstdint>

#include "gfx/io/palette.h"

// Makes format `slot` current with 8-pixel-high tiles, EditorPalette
// `palette` rotated by `rotation` (as the ' key rotates it: a multiple of
// 16) and on the display, and shows the ROM from `offset`, or from as near
// before it on a whole tile's step as the view allows at the ROM's end;
// then picks the tile at `offset` into the edit grid. A ROM smaller than a
// page, where the view cannot stand on the tile, shows it from the start
// with nothing picked.
void ShowFoundTile(int32_t offset, int slot, const Palette palette, uint8_t rotation);
