// The edit grid: the pixels the user paints and EDIT stores. A pick of one
// tile paints EditTile itself, the design's 16 x 16 buffer, so every way a
// tile reaches the grid (a click, a scene's tile, a map's) is seen as it
// always was. A pick of a block of tiles (B: 2 x 2 or 4 x 4) paints
// EditBlock instead: the block's tiles side by side as the view lays them
// out, each of the format's edit size. The grid shows either in the same
// room on the screen: 8 pixels a cell for one tile, 4 for 2 x 2, 2 for 4 x 4.
//
// The tools (editor/editing/grid_tools.h), the painting, the clipboards and
// EDIT work on the EditGrid record, so none of them asks where the grid's
// pixels came from.
//
// Implemented in editor/editing/edit_grid.cpp.
#pragma once
#include <cstdint>

// A pick takes 1, 2 or 4 tiles each way.
constexpr int32_t MOST_BLOCK_TILES = 4;
// A block of four tiles of 16 cells each way.
constexpr int32_t EDIT_BLOCK_STRIDE = MOST_BLOCK_TILES * 16;
constexpr int32_t EDIT_BLOCK_SIZE = EDIT_BLOCK_STRIDE * EDIT_BLOCK_STRIDE;

// The grid of a block pick, EDIT_BLOCK_STRIDE cells a row.
extern uint8_t EditBlock[EDIT_BLOCK_SIZE];
// The tiles each way the next click picks and the grid shows: 1, 2 or 4.
extern int32_t BlockTiles;

struct EditGrid {
    uint8_t* cells;
    int32_t stride;                 // cells from one row to the next
    int32_t width, height;          // in cells
    int32_t tileWidth, tileHeight;  // the cells of one tile
    int32_t tiles;                  // tiles each way
    int32_t cellSize;               // screen pixels a cell takes each way

    uint8_t& At(int32_t x, int32_t y) const { return cells[y * stride + x]; }
    bool Holds(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// One tile's cells in the grid: the current format's getEditWidth and
// getEditHeight, kept to the 16 x 16 cells that EditTile holds (an
// extension may ask for more).
int32_t EditTileWidth();
int32_t EditTileHeight();

// The grid as the current format and BlockTiles make it.
EditGrid CurrentEditGrid();

// A copy of a grid's cells, for the clipboard and for changes of size.
struct GridCopy {
    uint8_t cells[EDIT_BLOCK_SIZE] = {};
    int32_t width = 0, height = 0;  // in cells, EDIT_BLOCK_STRIDE a row
    int32_t tiles = 1;
};
void CopyGrid(const EditGrid& grid, GridCopy* copy);
// Puts the copy into `grid` as far as both reach, from their top-left cells.
void PutGridCopy(const GridCopy& copy, const EditGrid& grid);

// Tile (i, j) of the grid (0, 0 for a grid of one tile), as a format's
// store takes a tile: EDIT_TILE_SIZE bytes, 16 a row, 0 beyond the tile.
void TileOfGrid(const EditGrid& grid, int32_t i, int32_t j, uint8_t* tile);

// Every cell of the grid becomes 0.
void ClearEditGrid();

// Back to the state before the first pick: one tile, EditBlock clear. For
// tests that start the editor afresh.
void ResetEditGrid();
