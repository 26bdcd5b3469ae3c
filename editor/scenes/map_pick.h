// The map view's pick: the 8 x 8 tile a click on a cell lands on (the
// quarter clicked, of a 16 x 16 tile), shown in the edit grid as the cell
// shows it (flipped, in its palette row), and EDIT storing the grid back
// into that tile's bytes, un-flipped and out of its row, as one change of
// the edit history. The tile is picked in the main view's sense too
// (editor/editing/tile_pick.h: a tile of the ROM, in the map's format at 8
// rows), so that back in the tile view it stays picked, its grid then as
// the ROM keeps it.
//
// Implemented in editor/scenes/map_pick.cpp.
#pragma once
#include <cstdint>

#include "editor/maps/rom_map.h"

struct MapPick {
    bool picked = false;
    int column = 0, row = 0;   // the cell, in entries
    int across = 0, down = 0;  // the quarter of a 16 x 16 cell, as shown
    MapEntry entry{};
    int tile = 0;              // the 8 x 8 tile shown there
};

// A click on cell (column, row) of the map, quarter (across, down), its
// tiles in the current format: picks its tile into EditTile as shown, and
// makes LeftColor and RightColor the same colours of the tile's row. A cell
// without an entry or whose tile lies past the ROM's end picks nothing, the
// message box saying why; the pick stays as it was.
void PickMapCell(const RomMap& map, int column, int row, int across, int down, MapPick* pick);

// EDIT: the grid into the picked tile's bytes, as one step of undo. "No
// tile picked." when nothing is.
void StoreMapPick(const RomMap& map, const MapPick& pick);

// Leaving the map view: the grid as the tile view shows the picked tile,
// un-flipped and out of its row.
void UnshowMapPick(const RomMap& map, const MapPick& pick);

// Whether colour `index` may paint the picked tile: colour 0 or a colour
// of its row (of row 0 while nothing is picked; 8 bits a pixel: any).
bool MapColorAllowed(const RomMap& map, const MapPick& pick, int32_t index);
