// The quick help's page for the scene view (key S).
#include "editor/scenes/scene_view.h"

const char SCENE_HELP_PAGE[] =
    "S - Scene of a save state\n"
    "Up/Dn - Scroll the scene 1 row\n"
    "1-5 - BG1 BG2 BG3 BG4 OBJ on/off\n"
    "Click - Select a tile\n"
    "Enter - Find it in the ROM\n"
    "Esc - Back, nothing changed\n"
    "\n"
    "Status: layers on, then the\n"
    "pixel's layer, tile, palette\n"
    "row and flips (H, V).\n"
    "Not drawn: colour math,\n"
    "windows, mosaic, hires,\n"
    "interlace, brightness.";
