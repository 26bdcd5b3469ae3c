// Editing one tile at a time through EditTile: choosing the two painting
// colours on the palette grid, picking a tile of the tile area into the edit
// grid, painting the grid with the mouse, storing it back with the EDIT
// button, and the one-tile clipboard. The frame routine (editor/view/editor_frame.h)
// decides from the mouse which of these applies. Nothing here writes the ROM
// file; only RomData changes, through the format's store handler, and the
// edit history (editor/editing/edit_history.h) records it.
// Implemented in editor/editing/tile_editing.cpp.
#pragma once
#include <cstdint>

// The edit grid's size in cells, from the current format's getEditWidth and
// getEditHeight, kept to the 16 x 16 cells that EditTile holds.
int32_t EditGridWidth();
int32_t EditGridHeight();

// A press on the palette grid: the cell under the pointer's current position
// (by the grid's rule, which also counts the pixels just above and left of
// the grid) becomes the left (or right) colour when its index is 0 to the
// format's maxColor; otherwise nothing changes.
void ChooseLeftColor();
void ChooseRightColor();

// A left press in the tile area at the press position: EditTile is cleared,
// then the format's pick decodes the tile under it, which becomes the
// picked tile (editor/editing/tile_pick.h); beside the shown tiles the pick
// ends and EditTile stays clear.
void PickTileAtPress();

// Every frame: while the left button is held over the edit grid, the cell
// under the pointer takes LeftColor; then the same for the right button and
// RightColor.
void PaintEditGrid();

// A left press on the EDIT button: draws the button sunken for this frame,
// then the format's store writes EditTile into the picked tile, wherever it
// is, and what it changed becomes one step of undo. Without a picked tile a
// message box says "No tile picked." and nothing is written.
void PressEditButton();
// The button's edges drawn sunken, for the frame a press lands in (the map
// view's EDIT, editor/scenes/map_view.h, stores its own way).
void DrawEditButtonSunken();

// The clipboard: all 256 bytes of EditTile to ClipTile, and back. Neither
// touches the selection or the ROM.
void CopyEditTile();
void PasteClipTile();
