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
// before it on a whole tile's step as the view allows at the ROM's end (a
// ROM smaller than a page from its start); then picks the tile at `offset`
// into the edit grid, where EDIT stores into it even when the view cannot
// show it. The palette counts as changed, to undo like a load.
void ShowFoundTile(int32_t offset, int slot, const Palette palette, uint8_t rotation);
