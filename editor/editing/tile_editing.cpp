#include "editor/editing/tile_editing.h"

#include <cstring>

#include "editor/dialogs/message_box.h"
#include "editor/editing/edit_grid.h"
#include "editor/editing/edit_history.h"
#include "editor/editing/grid_tools.h"
#include "editor/editing/tile_pick.h"
#include "editor/editor_state.h"
#include "editor/formats/tile_format.h"
#include "editor/view/screen_layout.h"
#include "gfx/display/draw.h"
#include "gfx/gui/gui_colors.h"
#include "gfx/input/keyboard.h"
#include "gfx/input/mouse.h"

namespace {

// What a held button does across frames: the cell the pointer was over at
// the last frame, so that the next one paints the line from there; or, after
// a Shift+click filled, nothing until the button is let go.
struct Stroke {
    bool held = false;
    bool filled = false;
    int32_t x = 0, y = 0;  // in cells of the grid, outside it too
};
Stroke LeftStroke, RightStroke;

// The clipboard inside kelp: the grid as copied. A copy of one tile is the
// design's ClipTile, all 256 bytes of EditTile.
GridCopy Clip;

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

// Division rounding down, so that the pixels left of and above the grid
// fall in the cells -1, -2, ... rather than in cell 0.
int32_t FloorDivide(int32_t value, int32_t by)
{
    return value >= 0 ? value / by : -((-value + by - 1) / by);
}

// The cell of `grid` under screen point (x, y), inside the grid or not.
void CellAt(const EditGrid& grid, int32_t x, int32_t y, int32_t* cx, int32_t* cy)
{
    *cx = FloorDivide(x - EDIT_GRID_X, grid.cellSize);
    *cy = FloorDivide(y - EDIT_GRID_Y, grid.cellSize);
}

void PaintStroke(Stroke& stroke, uint32_t button, int32_t colour)
{
    if (!(MouseButtons & button)) {
        stroke = {};
        return;
    }
    const EditGrid grid = CurrentEditGrid();
    int32_t x = 0, y = 0, cx = 0, cy = 0;
    GetMousePosition(&x, &y);
    CellAt(grid, x, y, &cx, &cy);
    if (!stroke.held)
        stroke = {.held = true, .filled = false, .x = cx, .y = cy};
    if (!stroke.filled)
        PaintGridLine(grid, stroke.x, stroke.y, cx, cy, static_cast<uint8_t>(colour));
    stroke.x = cx;
    stroke.y = cy;
}

}  // namespace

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
    ClearEditGrid();
    std::memset(EditTile, 0, sizeof EditTile);
    const int32_t slot = CurrentFormat;
    CurrentTileFormat().pick(x, y, EditTile);
    // An extension whose pick faulted is gone, and the view with it.
    if (CurrentFormat == slot)
        NoteTilePicked(x, y);
    else
        EndTilePick();
}

void FillGridAtPress(uint32_t button)
{
    const EditGrid grid = CurrentEditGrid();
    if (!ShiftHeld() || !MouseHitIn(EDIT_GRID_X, EDIT_GRID_Y, grid.width * grid.cellSize, grid.height * grid.cellSize))
        return;
    int32_t x = 0, y = 0, cx = 0, cy = 0;
    GetMousePressPosition(&x, &y);
    CellAt(grid, x, y, &cx, &cy);
    const bool right = button == MOUSE_BUTTON_RIGHT;
    FloodGrid(grid, cx, cy, static_cast<uint8_t>(right ? RightColor : LeftColor));
    Stroke& stroke = right ? RightStroke : LeftStroke;
    stroke = {.held = true, .filled = true, .x = cx, .y = cy};
}

void PaintEditGrid()
{
    PaintStroke(LeftStroke, MOUSE_BUTTON_LEFT, LeftColor);
    PaintStroke(RightStroke, MOUSE_BUTTON_RIGHT, RightColor);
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
    if (!StoreGridIntoPick()) {
        ShowError("Error", "No tile picked.");
        return;
    }
    // The store may write anywhere in the ROM (an extension's does as it
    // likes): the history sees all of it.
    RecordChanges();
}

void CopyEditTile()
{
    const EditGrid grid = CurrentEditGrid();
    CopyGrid(grid, &Clip);
    if (grid.tiles == 1)
        std::memcpy(ClipTile, EditTile, sizeof ClipTile);
}

void PasteClipTile()
{
    if (Clip.tiles != CurrentEditGrid().tiles)
        ChangeBlockTiles(Clip.tiles);
    if (Clip.tiles == 1)
        std::memcpy(EditTile, ClipTile, sizeof EditTile);
    else
        PutGridCopy(Clip, CurrentEditGrid());
}
