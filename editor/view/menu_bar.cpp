#include "editor/view/menu_bar.h"

#include <array>

#include "editor/dialogs/goto_dialog.h"
#include "editor/dialogs/save_rom.h"
#include "editor/editing/desktop_clipboard.h"
#include "editor/editing/edit_history.h"
#include "editor/editing/tile_editing.h"
#include "editor/editor_state.h"
#include "editor/palettes/color_dialog.h"
#include "editor/palettes/palette_commands.h"
#include "editor/view/help_pager.h"
#include "editor/view/screen_layout.h"
#include "gfx/display/draw.h"
#include "gfx/display/font.h"
#include "gfx/gui/gui_colors.h"
#include "gfx/input/mouse.h"

namespace {

// Row by row: a full stop is the transparent index, a hexadecimal digit an
// index 0-15, a blank after every icon.
constexpr const char* ICON_ROWS[MENU_ICONS_HEIGHT] = {
    "........ ........ ........ .......0 ........ ........ ........ ........",
    "....00.. .000000. ...0000. ...c..0. .000000. .0000... ..4444.. ..0000..",
    "0000880. .087780. .007e70. ..ccc0.. .0ecce0. .0f111.. .44ff44. .0....0.",
    "08888880 .087780. .07e7e0. .27c00.. .0ecce0. .001ff1. .441144. ...000..",
    "08888770 .088880. .0e7e70. 222e0... .0eeee0. .0.11.1. .441f14. ...0....",
    "00007f0. .080080. .07e7e0. .2e1e... .0e99e0. .001ff1. .441ff1. ........",
    "....00.. ..00000. .000000. ..111... ..00000. ...1111. ...1111. ...0....",
    "........ ........ ........ ...1.... ........ ........ ........ ........",
};

constexpr uint8_t IconPixel(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<uint8_t>(c - 'a' + 10);
    return MENU_ICONS_KEY;
}

constexpr std::array<uint8_t, MENU_ICONS_WIDTH * MENU_ICONS_HEIGHT> ParseIcons()
{
    std::array<uint8_t, MENU_ICONS_WIDTH * MENU_ICONS_HEIGHT> pixels{};
    for (int y = 0; y < MENU_ICONS_HEIGHT; ++y) {
        int x = 0;
        // x advances only on pixels, so blanks take no column: position 9 of a row, the first of
        // the second icon, lands at x = 8. Each row needs exactly MENU_ICONS_WIDTH pixels, since
        // missing ones would stay index 0, a drawn colour.
        for (const char* c = ICON_ROWS[y]; *c; ++c)
            if (*c != ' ')
                pixels[static_cast<size_t>(y * MENU_ICONS_WIDTH + x++)] = IconPixel(*c);
    }
    return pixels;
}

// run takes and returns nothing, so a command with an argument or a result needs a wrapper such as
// EditLeftColor.
struct MenuCommand {
    const char* label;
    void (*run)();
};

// The menu does not need to know whether Save wrote the file.
void Save()
{
    SaveCommand();
}

// The palette editor edits the colour the left button paints with.
void EditLeftColor()
{
    EditColorCommand(LeftColor);
}

constexpr MenuCommand MENU[MENU_COMMANDS] = {
    {"Goto", GotoCommand},
    {"Save", Save},
    {"Load Pal", LoadPaletteCommand},
    {"Mod Pal", EditLeftColor},
    {"Save Pal", SavePaletteCommand},
    {"Copy", CopyToDesktopCommand},
    {"Paste", PasteClipTile},
    {"Help", ShowHelp},
};

}  // namespace

// constinit refuses to build unless the parsing is done at compile time, so no static initialiser
// can read the pixels too early.
constinit const std::array<uint8_t, MENU_ICONS_WIDTH * MENU_ICONS_HEIGHT> MenuIcons = ParseIcons();

const char* MenuLabel(int k)
{
    return k >= 0 && k < MENU_COMMANDS ? MENU[k].label : "";
}

void RunMenuCommand(int k)
{
    if (k < 0 || k >= MENU_COMMANDS)
        return;
    MENU[k].run();
    // A command may change the palette (Load Pal, Mod Pal) or the ROM:
    // whatever it changed becomes one step of undo.
    RecordChanges();
}

void DrawMenuBar()
{
    FillRect(Screen, MENU_X, MENU_Y, MENU_WIDTH, MENU_HEIGHT, GuiGrey);
    if (MouseIn(MENU_X, MENU_Y, MENU_WIDTH, MENU_HEIGHT)) {
        // The mask rounds down to the cell's left edge, which needs MENU_CELL to be a power of two
        // and MENU_X to be 0: MouseX 21 gives 16, and k below is 2.
        FillRect(Screen, MouseX & ~(MENU_CELL - 1), MENU_Y, MENU_CELL, MENU_CELL, GuiDarkGrey);
        const int k = MouseX / MENU_CELL;
        if (k >= 0 && k < MENU_COMMANDS)
            DrawText(Screen, FieldFont, MENU[k].label, MENU_LABEL_X, MENU_LABEL_Y, GuiWhite);
    }
    // The icons go last, as the highlight would cover them.
    PutImageKey(Screen, MenuIcons.data(), MENU_X, MENU_Y, MENU_ICONS_WIDTH, MENU_ICONS_HEIGHT,
                MENU_ICONS_KEY);
}
