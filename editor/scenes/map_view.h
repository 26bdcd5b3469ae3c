// The map view: key M in the main view, on 2BPP, 4BPP or 8BPP tiles. The
// "Map" dialog (editor/scenes/map_dialog.h) asks where a background map is
// in the ROM and how it is laid out; its tiles are those the view shows,
// tile 0 at the offset shown, 8 rows high. The tile area then shows the map
// as the console draws it: each entry's tile with its flips, in its palette
// row (editor/maps/). The rest of the main view stays as it is (the edit
// grid, the palette, the menu), and the status lines say "MAP", the map's
// offset and size, and the entry under the pointer.
//
//   arrows, Page Up, Page Down   scroll the map a cell, a screen (held:
//                                every frame); the wheel a row a notch
//   click on a cell       picks its tile into the edit grid as it is shown
//                         (editor/scenes/map_pick.h)
//   click on the palette  a colour of the picked cell's row, or colour 0
//   the grid              painted as in the tile view (Shift+click fills)
//   EDIT                  stores the grid into the tile, un-flipped, as one
//                         change to undo; every cell with it shows it
//   Goto                  moves the map to another offset
//   Ctrl+Z, Ctrl+Y        undo, redo; ' and ; turn the palette
//   M, Esc                back to the tile view at the offset it left, the
//                         picked tile picked there
//
// Implemented in editor/scenes/map_view.cpp; its help page in
// editor/scenes/map_help.cpp.
#pragma once
#include <cstdint>

#include "editor/maps/rom_map.h"
#include "editor/scenes/map_pick.h"

// The whole of key M.
void MapCommand();

// What the map view shows: the map, the format its tiles are in, the cell
// at the top left of the tile area, the pick.
struct MapView {
    RomMap map{};
    int slot = 0;
    int32_t left = 0, top = 0;
    MapPick pick;
};

// One frame of the map view, as EditorFrame is one of the main view's:
// drawn, the mouse handled, shown, the keys polled. False when the view is
// to end (M, Esc, the program asked to end). For the view's loop and the
// benchmarks.
bool MapViewFrame(MapView& view);

// The help page of the map view's keys.
extern const char MAP_HELP_PAGE[];
