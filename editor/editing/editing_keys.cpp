#include "editor/editing/editing_keys.h"

#include <cstdio>

#include "editor/dialogs/goto_dialog.h"
#include "editor/dialogs/message_box.h"
#include "editor/editing/desktop_clipboard.h"
#include "editor/editing/edit_grid.h"
#include "editor/editing/grid_tools.h"
#include "editor/editing/rom_palette.h"
#include "editor/editing/tile_pick.h"
#include "editor/view/editor_frame.h"
#include "editor/view/editor_keys.h"
#include "editor/view/menu_bar.h"
#include "gfx/input/keyboard.h"

namespace {

constexpr uint8_t CODE_R = 0x13, CODE_O = 0x18, CODE_P = 0x19, CODE_S = 0x1F, CODE_G = 0x22, CODE_H = 0x23;
constexpr uint8_t CODE_C = 0x2E, CODE_V = 0x2F, CODE_B = 0x30, CODE_F1 = 0x3B;

// The menu's cells whose commands have keys as well.
constexpr int MENU_SAVE = 1, MENU_LOAD_PALETTE = 2, MENU_HELP = 7;

void ShiftRight() { ShiftGrid(CurrentEditGrid(), 1, 0); }
void ShiftLeft() { ShiftGrid(CurrentEditGrid(), -1, 0); }
void ShiftUp() { ShiftGrid(CurrentEditGrid(), 0, -1); }
void ShiftDown() { ShiftGrid(CurrentEditGrid(), 0, 1); }
void FlipAcross() { FlipGridAcross(CurrentEditGrid()); }
void FlipDown() { FlipGridDown(CurrentEditGrid()); }

void TurnClockwise()
{
    const EditGrid grid = CurrentEditGrid();
    if (TurnGridClockwise(grid))
        return;
    char message[48];
    std::snprintf(message, sizeof message, "Only a square grid turns (%d x %d).", grid.width, grid.height);
    DrawViewUnderPointer();
    ShowError("Turn", message);
}

// 1 x 1, 2 x 2, 4 x 4 tiles, and round again.
void NextBlockSize()
{
    ChangeBlockTiles(BlockTiles >= MOST_BLOCK_TILES ? 1 : 2 * BlockTiles);
}

// A dialog opened by a key freezes the view without the pointer the frame
// drew, as one opened by a click on the menu does.
void RunMenuCommandFromKey(int cell)
{
    DrawViewUnderPointer();
    RunMenuCommand(cell);
}

void Save() { RunMenuCommandFromKey(MENU_SAVE); }
void LoadPalette() { RunMenuCommandFromKey(MENU_LOAD_PALETTE); }
void Help() { RunMenuCommandFromKey(MENU_HELP); }

void Goto()
{
    DrawViewUnderPointer();
    GotoCommandTyping();
}

struct EditingKey {
    uint8_t code;
    bool ctrl;  // with Ctrl held, or without
    void (*act)();
};

constexpr EditingKey CTRL_VIEW_KEYS[] = {
    {KEY_RIGHT, true, ShiftRight}, {KEY_LEFT, true, ShiftLeft},
    {KEY_UP, true, ShiftUp},       {KEY_DOWN, true, ShiftDown},
    {CODE_S, true, Save},
};

constexpr EditingKey EDITING_KEYS[] = {
    {CODE_H, false, FlipAcross},
    {CODE_V, false, FlipDown},
    {CODE_R, false, TurnClockwise},
    {CODE_B, false, NextBlockSize},
    {CODE_P, false, PaletteFromRomCommand},
    {CODE_F1, false, Help},
    {CODE_G, true, Goto},
    {CODE_O, true, LoadPalette},
    {CODE_C, true, CopyToDesktopCommand},
    {CODE_V, true, PasteFromDesktopCommand},
};

template <size_t N>
EditingKeyResult RunKeys(const EditingKey (&keys)[N])
{
    const bool ctrl = CtrlHeld();
    for (const EditingKey& key : keys) {
        if (key.ctrl != ctrl || !KeyHeld(key.code))
            continue;
        if (!WaitForKeyRelease(key.code))
            return EDITING_KEY_QUIT;
        key.act();
        return EDITING_KEY_ACTED;
    }
    return EDITING_KEY_NONE;
}

template <size_t N>
bool Lists(const EditingKey (&keys)[N], uint8_t code, bool ctrl)
{
    for (const EditingKey& key : keys)
        if (key.code == code && key.ctrl == ctrl)
            return true;
    return false;
}

}  // namespace

EditingKeyResult RunCtrlViewKeys()
{
    return RunKeys(CTRL_VIEW_KEYS);
}

EditingKeyResult RunEditingKeys()
{
    return RunKeys(EDITING_KEYS);
}

bool IsEditingKey(uint8_t code, bool ctrl)
{
    return Lists(CTRL_VIEW_KEYS, code, ctrl) || Lists(EDITING_KEYS, code, ctrl);
}
