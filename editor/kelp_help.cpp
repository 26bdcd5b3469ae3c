#include "editor/kelp_help.h"

#include <cstdio>
#include <string_view>

#include "editor/editor_session.h"
#include "extformat/release.h"

// The design's version string names the same release.
static_assert(std::string_view(KELP_VERSION).ends_with(KELP_RELEASE));

namespace {

constexpr const char* HELP_TEXT =
    "Usage: kelp [ROM]\n"
    "       kelp --help | --version\n"
    "\n"
    "Kelp shows a Super Nintendo ROM image (.smc, .sfc, .fig, .swc) as tiles in ten\n"
    "formats and lets you paint them, undo, and save the ROM and its palettes.\n"
    "Without a ROM it lets you choose one on the terminal, or in its window when\n"
    "it has no terminal (a terminal of at least 80 x 25).\n"
    "\n"
    "Keys:\n"
    "  Up Down, PgUp PgDn    a line, a screen of tiles back or on\n"
    "  Left Right, - =       a tile, a byte back or on\n"
    "  1-5, 6-9 0            1BPP 2BPP 4BPP 8BPP MODE7; the extension formats\n"
    "  [ ]  , .              tile height, columns (1-16)\n"
    "  ' ;                   rotate the palette by 16 entries\n"
    "  Ctrl+Z, Ctrl+Y        undo, redo (or Ctrl+Shift+Z) an EDIT or a palette change\n"
    "  H V R, Ctrl+arrows    flip, turn, shift the grid; B picks 2x2 or 4x4 tiles\n"
    "  P                     the palette from the ROM's colour words at the offset\n"
    "  Ctrl+C, Ctrl+V        the edit grid to and from the desktop's clipboard\n"
    "  F1 Ctrl+S Ctrl+G Ctrl+O  Help, Save, Goto, Load Pal\n"
    "  Esc                   quit; asks first while changes are unsaved\n"
    "Mouse: a left click on a tile picks it, and it stays picked through moves,\n"
    "Goto and the columns; a click on the palette chooses that button's colour,\n"
    "and the button paints it on the edit grid (Shift and a click fills);\n"
    "EDIT stores the grid into the picked tile; the wheel moves a line a notch.\n"
    "The menu at the bottom left: Goto, Save, Load Pal, Mod Pal, Save Pal, Copy,\n"
    "Paste, Help (these keys and more).\n"
    "\n"
    "Environment:\n"
    "  KELP_VIDEO=headless   no window: input from KELP_INPUT, pictures on request\n"
    "                        (sdl, a window, is the default)\n"
    "  KELP_INPUT=FILE       the headless input script, one command a line\n"
    "  KELP_SCALE=N          the window's zoom, 1-16\n"
    "  KELP_MOUSE=none       run as on a machine without a mouse driver\n"
    "  KELP_DEBUG=1          let SDL and the window system speak for themselves\n"
    "\n";

}  // namespace

void PrintKelpHelp(const char* programDir)
{
    std::fputs(HELP_TEXT, stdout);
    std::printf("Extensions: keys 6-9 and 0 take the first five extension files named in\n"
                "  %sextlist.txt\n"
                "which kelp looks for beside its program file, the extensions there too.\n",
                programDir);
}

void PrintKelpVersion()
{
    std::printf("kelp %s\n", KELP_RELEASE);
}
