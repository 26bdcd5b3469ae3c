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
// becomes the left (or right) colour when its index is at most the format's
// maxColor; otherwise, and when the pointer has left the grid since the
// press, nothing changes.
void ChooseLeftColor();
void ChooseRightColor();

// A left press in the tile area at the press position: EditTile is cleared,
// then the format's pick selects and decodes the tile under it (or
// deselects, leaving EditTile clear).
void PickTileAtPress();

// Every frame: while the left button is held over the edit grid, the cell
// under the pointer takes LeftColor; then the same for the right button and
// RightColor.
void PaintEditGrid();

// A left press on the EDIT button: draws the button sunken for this frame,
// then the format's store writes EditTile into the selected tile (nothing
// when no tile is selected); what it changed becomes one step of undo.
void PressEditButton();

// The clipboard: all 256 bytes of EditTile to ClipTile, and back. Neither
// touches the selection or the ROM.
void CopyEditTile();
void PasteClipTile();
