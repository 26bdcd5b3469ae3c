// Editing a tile, or a block of tiles, through the edit grid
// (editor/editing/edit_grid.h): choosing the two painting colours on the
// palette grid, picking a tile of the tile area into the edit grid,
// painting the grid with the mouse (lines between the pointer's positions,
// Shift+click to fill), storing it back with the EDIT button, and the
// clipboard inside kelp. The frame routine (editor/view/editor_frame.h)
// decides from the mouse which of these applies. Nothing here writes the ROM
// file; only RomData changes, through the format's store handler, and the
// edit history (editor/editing/edit_history.h) records it.
// Implemented in editor/editing/tile_editing.cpp.
#pragma once
#include <cstdint>

// A press on the palette grid: the cell under the pointer's current position
// (by the grid's rule, which also counts the pixels just above and left of
// the grid) becomes the left (or right) colour when its index is 0 to the
// format's maxColor; otherwise nothing changes.
void ChooseLeftColor();
void ChooseRightColor();

// A left press in the tile area at the press position: the edit grid is
// cleared, then the format's pick decodes the tile under it, which becomes
// the picked tile (or the top-left tile of the picked block,
// editor/editing/tile_pick.h); beside the shown tiles the pick ends and the
// grid stays clear.
void PickTileAtPress();

// A press of `button` (MOUSE_BUTTON_LEFT or _RIGHT) that no other part of
// the view took: with Shift held and the press on the edit grid, the
// 4-connected area of the pressed cell's colour takes the button's colour,
// and the button paints nothing more until it is let go.
void FillGridAtPress(uint32_t button);

// Every frame: while the left button is held, every cell of the edit grid on
// the line from where the pointer was at the last frame to where it is now
// takes LeftColor (the first frame of a press: the cell under the pointer);
// then the same for the right button and RightColor.
void PaintEditGrid();

// A left press on the EDIT button: draws the button sunken for this frame,
// then the format's store writes the grid into the picked tile (each tile of
// a block into its own), wherever it is, and what it changed becomes one
// step of undo. Without a picked tile a message box says "No tile picked."
// and nothing is written.
void PressEditButton();
// The button's edges drawn sunken, for the frame a press lands in (the map
// view's EDIT, editor/scenes/map_view.h, stores its own way).
void DrawEditButtonSunken();

// The clipboard inside kelp: the grid to it, and back. Paste gives the grid
// the copy's size (a block copied pastes as a block, the pick growing with
// it). Neither touches the ROM.
void CopyEditTile();
void PasteClipTile();
