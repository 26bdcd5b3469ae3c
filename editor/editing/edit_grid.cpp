#include "editor/editing/edit_grid.h"

#include <algorithm>
#include <cstring>

#include "editor/editor_state.h"
#include "editor/formats/tile_format.h"

uint8_t EditBlock[EDIT_BLOCK_SIZE] = {};
int32_t BlockTiles = 1;

namespace {

constexpr int32_t EDIT_TILE_CELLS = 16;
// The grid takes 8 x 16 screen pixels a tile's cell across, whatever the
// block: 8 a cell for one tile, 4 for two, 2 for four.
constexpr int32_t ONE_TILE_CELL = 8;

}  // namespace

int32_t EditTileWidth()
{
    return std::clamp(CurrentTileFormat().getEditWidth(), 0, EDIT_TILE_CELLS);
}

int32_t EditTileHeight()
{
    return std::clamp(CurrentTileFormat().getEditHeight(), 0, EDIT_TILE_CELLS);
}

EditGrid CurrentEditGrid()
{
    const int32_t tiles = BlockTiles == 2 || BlockTiles == 4 ? BlockTiles : 1;
    const int32_t tileWidth = EditTileWidth(), tileHeight = EditTileHeight();
    if (tiles == 1)
        return {.cells = EditTile, .stride = EDIT_TILE_STRIDE, .width = tileWidth, .height = tileHeight,
                .tileWidth = tileWidth, .tileHeight = tileHeight, .tiles = 1, .cellSize = ONE_TILE_CELL};
    return {.cells = EditBlock, .stride = EDIT_BLOCK_STRIDE, .width = tiles * tileWidth,
            .height = tiles * tileHeight, .tileWidth = tileWidth, .tileHeight = tileHeight, .tiles = tiles,
            .cellSize = ONE_TILE_CELL / tiles};
}

void CopyGrid(const EditGrid& grid, GridCopy* copy)
{
    std::memset(copy->cells, 0, sizeof copy->cells);
    for (int32_t y = 0; y < grid.height; ++y)
        std::memcpy(copy->cells + y * EDIT_BLOCK_STRIDE, &grid.At(0, y), static_cast<size_t>(grid.width));
    copy->width = grid.width;
    copy->height = grid.height;
    copy->tiles = grid.tiles;
}

void PutGridCopy(const GridCopy& copy, const EditGrid& grid)
{
    const int32_t width = std::min(copy.width, grid.width), height = std::min(copy.height, grid.height);
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(&grid.At(0, y), copy.cells + y * EDIT_BLOCK_STRIDE, static_cast<size_t>(width));
}

void TileOfGrid(const EditGrid& grid, int32_t i, int32_t j, uint8_t* tile)
{
    std::memset(tile, 0, EDIT_TILE_SIZE);
    for (int32_t r = 0; r < grid.tileHeight; ++r)
        std::memcpy(tile + r * EDIT_TILE_STRIDE, &grid.At(i * grid.tileWidth, j * grid.tileHeight + r),
                    static_cast<size_t>(grid.tileWidth));
}

void ClearEditGrid()
{
    if (CurrentEditGrid().tiles == 1)
        std::memset(EditTile, 0, sizeof EditTile);
    else
        std::memset(EditBlock, 0, sizeof EditBlock);
}

void ResetEditGrid()
{
    std::memset(EditBlock, 0, sizeof EditBlock);
    BlockTiles = 1;
}
