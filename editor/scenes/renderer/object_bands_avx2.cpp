// The sprites' rows on the 32-byte path (scene_planes.h), by the rules of
// object_layer.cpp. Each sprite the screen shows has a band: the eight rows
// of one line of its tiles, drawn as cells (cell_blocks_avx2.cpp) when a
// row first shows them, cell c the tile shown c-th from the left. A row
// then takes its sprites' rows from their bands, back to front, keeping
// the pixels that show.
//
// The functions here are compiled for AVX2, and run only once the
// processor said it has it.
#include "editor/scenes/renderer/scene_planes.h"

#if KELP_X86_VECTORS

#include <algorithm>
#include <bit>
#include <cstring>

KELP_BEGIN_AVX2

#include "editor/scenes/renderer/vector_bytes.h"

namespace {

constexpr int OBJECT_COLORS = 128;
constexpr int STEP = 32;
constexpr int CELL_BLOCK = 4;

// The cells of a band past a sprite's last: nothing shows.
constexpr uint8_t NO_TILE[TileBytes(4)] = {};

using Bytes = uint8_t __attribute__((vector_size(32)));
using HalfBytes = uint8_t __attribute__((vector_size(16)));

// The sprite's line of tiles `tileLine` into its band.
void DrawObjectBand(const SceneState& scene, const ObjectShape& shape, int tileLine, const uint8_t depth[4],
                    ObjectBand* band)
{
    BandCells cells;
    const int count = shape.width / 8, blocks = (count + CELL_BLOCK - 1) / CELL_BLOCK;
    for (int cell = 0; cell < CELL_BLOCK * blocks; ++cell) {
        int tile = 0;
        const int column = shape.hflip ? count - 1 - cell : cell;
        cells.tiles[cell] =
            cell < count ? scene.vram + 2 * ObjectTileWord(scene, shape, column, tileLine, &tile) : NO_TILE;
    }
    // Whole stores: the cells' bytes are read four at a time, which byte
    // stores would keep waiting.
    std::memset(cells.colorBase, OBJECT_COLORS + 16 * shape.palette, sizeof cells.colorBase);
    std::memset(cells.depth, depth[shape.priority], sizeof cells.depth);
    // The line shown already counts the vertical flip.
    cells.hflips = shape.hflip ? ~uint64_t(0) : 0;
    cells.vflips = 0;
    DrawCellsAvx2(cells, CELL_BLOCK * blocks, 4, band->colors[0], band->depths[0], OBJECT_BAND_WIDTH);
    band->tileLine = tileLine;
}

// A band row's pixels that show over the planes', sizeof(V) of them.
template <typename V>
void Merge(const uint8_t* bandColors, const uint8_t* bandDepths, uint8_t* colors, uint8_t* depths)
{
    const V depth = LoadVector<V>(bandDepths);
    const V shown = depth != PLANE_CLEAR;
    StoreVector(colors, shown ? LoadVector<V>(bandColors) : LoadVector<V>(colors));
    StoreVector(depths, shown ? depth : LoadVector<V>(depths));
}

// Calls `visit` with the index of each sprite the row holds, the highest
// first.
template <typename Visit>
void BackToFront(const uint64_t held[2], Visit visit)
{
    for (int word = 1; word >= 0; --word)
        for (uint64_t left = held[word]; left != 0;) {
            const int bit = 63 - std::countl_zero(left);
            left &= ~(uint64_t(1) << bit);
            visit(64 * word + bit);
        }
}

}  // namespace

void DrawObjectRowAvx2(const SceneState& scene, const ObjectShape* shapes, int row, const uint8_t depth[4],
                       ObjectLayer* layer, uint8_t* colors, uint8_t* depths, PlaneRow* drawn)
{
    const uint64_t* held = layer->onRow[row];
    if (!(held[0] | held[1])) {
        *drawn = {colors, depths, 0, 0};
        return;
    }
    // The pixels the row's sprites cover.
    int first = SCENE_WIDTH, end = 0;
    // Back to front: the lower index, drawn later, covers the higher.
    BackToFront(held, [&](int index) {
        const ObjectShape& shape = shapes[index];
        first = std::min(first, shape.x);
        end = std::max(end, shape.x + shape.width);
        const int line = (row - shape.y) & 0xFF;
        const int shownLine = shape.vflip ? shape.height - 1 - line : line;
        ObjectBand& band = layer->bands[size_t(layer->bandOf[index])];
        if (band.tileLine != shownLine / 8)
            DrawObjectBand(scene, shape, shownLine / 8, depth, &band);
        const uint8_t* bandColors = band.colors[shownLine % 8];
        const uint8_t* bandDepths = band.depths[shownLine % 8];
        // Whole vectors of the band's row: past the sprite's right edge its
        // cells show nothing.
        if (shape.width <= int(sizeof(HalfBytes)))
            Merge<HalfBytes>(bandColors, bandDepths, colors + shape.x, depths + shape.x);
        else
            for (int x = 0; x < shape.width; x += int(sizeof(Bytes)))
                Merge<Bytes>(bandColors + x, bandDepths + x, colors + shape.x + x, depths + shape.x + x);
    });
    first = std::max(first, 0) / STEP * STEP;
    end = (std::min(end, SCENE_WIDTH) + STEP - 1) / STEP * STEP;
    *drawn = {colors, depths, first, end};
}

void ClearObjectRowAvx2(const PlaneRow& drawn, uint8_t* depths)
{
    for (int x = drawn.first; x < drawn.end; x += STEP)
        std::memset(depths + x, PLANE_CLEAR, STEP);
}

KELP_END_AVX2

#endif
