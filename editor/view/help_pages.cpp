#include "editor/view/help_pages.h"

#include <iterator>

#include "editor/bookmarks/bookmark_help.h"
#include "editor/packed/packed_help.h"
#include "editor/scenes/map_view.h"
#include "editor/scenes/scene_view.h"

namespace {

constexpr char KEYS_AND_MOUSE[] =
    "KELP - Undo, pick and mouse\n"
    "Ctrl+Z - Undo an EDIT or palette\n"
    "Ctrl+Y, Ctrl+Shift+Z - Redo\n"
    "Esc - Quit (asks while unsaved)\n"
    "Click a tile - Pick it\n"
    "Click palette - Colour of the button\n"
    "Button on grid - Paint its colour\n"
    "EDIT - Store grid into picked tile\n"
    "Moves, Goto, columns, palette keys\n"
    "keep the pick; format, height end it\n"
    "Load Pal, Mod Pal undo like EDITs and\n"
    "are unsaved until Save Pal\n"
    "A quick tap or click still counts";

constexpr char DRAWING_AND_CLIPBOARD[] =
    "KELP - Drawing and clipboard\n"
    "Drag on grid - Paint a line\n"
    "Shift+click grid - Fill with colour\n"
    "H, V - Flip grid across, down\n"
    "R - Turn square grid clockwise\n"
    "Ctrl+arrows - Shift grid, wrapping\n"
    "B - Pick 1x1, 2x2 or 4x4 tiles\n"
    "P - Palette from ROM at offset\n"
    "Ctrl+C, Ctrl+V - Desktop clipboard\n"
    "Ctrl+S Save, Ctrl+G Goto\n"
    "Ctrl+O Load Pal, F1 Help\n"
    "Wheel - A line (here: a page)\n"
    "Mod Pal: steps 0-31, Esc cancels";

constexpr const char* PAGES[] = {KEYS_AND_MOUSE, DRAWING_AND_CLIPBOARD, BOOKMARK_HELP_PAGE, SCENE_HELP_PAGE,
                                 PACKED_BLOCK_HELP, MAP_HELP_PAGE};
static_assert(std::size(PAGES) <= MOST_KELP_HELP_PAGES);

}  // namespace

const std::span<const char* const> KelpHelpPages = PAGES;
