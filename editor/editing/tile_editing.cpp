#include "editor/editing/tile_editing.h"

#include <algorithm>
#include <cstring>

#include "editor/dialogs/message_box.h"
#include "editor/editing/edit_history.h"
#include "editor/editing/tile_pick.h"
#include "editor/editor_state.h"
#include "editor/view/screen_layout.h"
#include "editor/formats/tile_format.h"
#include "gfx/display/draw.h"
#include "gfx/gui/gui_colors.h"
#include "gfx/input/mouse.h"

namespace {

constexpr int32_t EDIT_TILE_CELLS = 16;

// The palette index under the pointer by the grid's rule (integer division
// truncating toward zero, so the pixels just above and left of the grid
// count with its first row and column), or -1 when that index is below 0 or
// above the format's maxColor. The pointer may have left the grid since the
// press: the rule's valid indexes stand, a negative one is no colour.
int32_t PaletteIndexUnderPointer()
{
    const int32_t cx = (MouseX - PALETTE_X) / PALETTE_CELL_WIDTH;
    const int32_t cy = (MouseY - PALETTE_Y) / PALETTE_CELL_HEIGHT;
    const int32_t index = PALETTE_COLUMNS * cy + cx;
    return index >= 0 && index <= CurrentTileFormat().maxColor ? index : -1;
}

// Paints the cell under the pointer with `colour` while `button` is held
// over the grid.
void PaintWith(uint32_t button, int32_t colour)
{
    const int32_t width = EditGridWidth(), height = EditGridHeight();
    if (!MouseButtonIn(EDIT_GRID_X, EDIT_GRID_Y, width * EDIT_CELL, height * EDIT_CELL, button))
        return;
    int32_t x = 0, y = 0;
    GetMousePosition(&x, &y);
    const int32_t cell = ((y - EDIT_GRID_Y) / EDIT_CELL) * EDIT_TILE_STRIDE + (x - EDIT_GRID_X) / EDIT_CELL;
    EditTile[cell] = static_cast<uint8_t>(colour);
}

}  // namespace

// An extension may ask for a larger grid than EditTile has cells; the grid
// is cut to what EditTile holds, so painting never writes past it.
int32_t EditGridWidth()
{
    return std::clamp(CurrentTileFormat().getEditWidth(), 0, EDIT_TILE_CELLS);
}

int32_t EditGridHeight()
{
    return std::clamp(CurrentTileFormat().getEditHeight(), 0, EDIT_TILE_CELLS);
}

void ChooseLeftColor()
{
    if (int32_t index = PaletteIndexUnderPointer(); index >= 0)
        LeftColor = index;
}

void ChooseRightColor()
{
    if (int32_t index = PaletteIndexUnderPointer(); index >= 0)
        RightColor = index;
}

void PickTileAtPress()
{
    int32_t x = 0, y = 0;
    GetMousePressPosition(&x, &y);
    std::memset(EditTile, 0, sizeof EditTile);
    const int32_t slot = CurrentFormat;
    CurrentTileFormat().pick(x, y, EditTile);
    // An extension whose pick faulted is gone, and the view with it.
    if (CurrentFormat == slot)
        NoteTilePicked(x, y);
    else
        EndTilePick();
}

void PaintEditGrid()
{
    PaintWith(MOUSE_BUTTON_LEFT, LeftColor);
    PaintWith(MOUSE_BUTTON_RIGHT, RightColor);
}

void DrawEditButtonSunken()
{
    DrawHLine(Screen, EDIT_BUTTON_X, EDIT_BUTTON_Y, EDIT_BUTTON_WIDTH, GuiDarkGrey);
    DrawVLine(Screen, EDIT_BUTTON_X, EDIT_BUTTON_Y, EDIT_BUTTON_HEIGHT, GuiDarkGrey);
    DrawHLine(Screen, EDIT_BUTTON_X, EDIT_BUTTON_Y + EDIT_BUTTON_HEIGHT - 1, EDIT_BUTTON_WIDTH, GuiWhite);
    DrawVLine(Screen, EDIT_BUTTON_X + EDIT_BUTTON_WIDTH - 1, EDIT_BUTTON_Y, EDIT_BUTTON_HEIGHT, GuiWhite);
}

void PressEditButton()
{
    DrawEditButtonSunken();
    if (!StoreIntoPickedTile(EditTile)) {
        ShowError("Error", "No tile picked.");
        return;
    }
    // The store may write anywhere in the ROM (an extension's does as it
    // likes): the history sees all of it.
    RecordChanges();
}

void CopyEditTile()
{
    std::memcpy(ClipTile, EditTile, sizeof ClipTile);
}

void PasteClipTile()
{
    std::memcpy(EditTile, ClipTile, sizeof EditTile);
}
