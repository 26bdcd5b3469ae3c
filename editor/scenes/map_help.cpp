// The help page for the map view (key M).
#include "editor/scenes/map_view.h"

const char MAP_HELP_PAGE[] =
    "M - Map view (tiles as a map)\n"
    "Asks the map's offset and size;\n"
    "its tiles are the view's, from\n"
    "the offset shown (2, 3 or 4).\n"
    "Arrows, PgUp/PgDn - Scroll the map\n"
    "Click a cell - Pick its tile, as shown\n"
    "Palette - Colours of the cell's row\n"
    "EDIT - Store it un-flipped: every\n"
    "cell with that tile shows it\n"
    "Goto - Move the map\n"
    "Ctrl+Z, Ctrl+Y - Undo, redo\n"
    "M or Esc - Back to the tile view\n"
    "Status: T tile, P row, HV flips,\n"
    "O priority";
