// The drawing tools of the edit grid, on any grid (editor/editing/edit_grid.h):
// a fill, a line, the flips, the quarter turn and the shift. They change
// the grid's cells only; the screen shows them at the next frame and EDIT
// stores them, as it stores painting.
//
// Implemented in editor/editing/grid_tools.cpp.
#pragma once
#include <cstdint>

#include "editor/editing/edit_grid.h"

// The cells 4-connected to (x, y) that hold its colour, and it, take
// `colour`. Nothing for a cell outside the grid.
void FloodGrid(const EditGrid& grid, int32_t x, int32_t y, uint8_t colour);

// Every cell on the line from (x0, y0) to (x1, y1), both ends included,
// that lies in the grid takes `colour`: the cells a line of unit steps
// passes (each step moves one cell across, down or both), so a line leaves
// no gap. The ends may lie outside the grid.
void PaintGridLine(const EditGrid& grid, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour);

// Left to right, and top to bottom.
void FlipGridAcross(const EditGrid& grid);
void FlipGridDown(const EditGrid& grid);

// A quarter turn clockwise: the top row becomes the right column. False,
// changing nothing, when the grid is not square.
bool TurnGridClockwise(const EditGrid& grid);

// Moves every cell `dx` cells right and `dy` down (negative: left, up); what
// leaves one edge comes back at the other.
void ShiftGrid(const EditGrid& grid, int32_t dx, int32_t dy);
