// The layers as the wider path draws them (scene_screens.h): a row of a
// layer is two planes of bytes, the colour of each pixel (its CGRAM index)
// and its depth (scene_layers.h: its place in the mode's order of priority,
// 0 in front), PLANE_CLEAR where the layer shows nothing (its colour there
// is anything). The screen is, pixel by pixel, the colour of the smallest
// depth; where every depth is PLANE_CLEAR the backdrop, colour 0.
//
// A background of 2 or 4 bits a pixel keeps its colours alone, each
// telling its depth: its colours are below 128, so bit 7 holds the tile's
// priority bit (BAND_HIGH_PRIORITY), and it shows nothing where a colour's
// index within its palette row is 0 (BandColorsAlone). Working the depth
// out there costs less than storing it and reading it back.
//
// Tiles are drawn in bands: the eight rows of a line of 8 x 8 cells side by
// side, drawn once for the rows that show them. A background's band spans
// the screen; each sprite has one of its own, which the sprites' row then
// takes its pixels from, back to front.
//
// Implemented in cell_blocks_avx2.cpp (the cells' pixels),
// background_band.cpp and background_band_avx2.cpp (a background's cells),
// object_rows.cpp and object_bands_avx2.cpp (the sprites').
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "editor/scenes/renderer/scene_layers.h"
#include "platform/vector_paths.h"

constexpr uint8_t PLANE_CLEAR = 0xFF;

// Whether a background's band keeps its colours alone: those of 2 and 4
// bits a pixel whose colours stay below 128 (all the scenes'); in such a
// band, the bit a colour of a tile with the priority bit set has, and the
// bits of a colour that are its index within its palette row.
constexpr bool BandColorsAlone(const BackgroundSetup& setup)
{
    return setup.bitsPerPixel < 8 && setup.colorBase >= 0 && setup.colorBase + (8 << setup.bitsPerPixel) <= 128;
}
constexpr uint8_t BAND_HIGH_PRIORITY = 0x80;
constexpr uint8_t BandIndexBits(int bitsPerPixel)
{
    return static_cast<uint8_t>((1 << bitsPerPixel) - 1);
}

// One row of a layer: 256 pixels from `colors` and `depths`, whose layer
// shows nothing outside pixels `first` to `end` - 1 (multiples of 32).
struct PlaneRow {
    const uint8_t* colors;
    const uint8_t* depths;
    int first, end;
};

// What each cell of a band shows: the tile (its first byte; all zero where
// its bytes are not in the memory), its flips, and the colour base and
// depth of every pixel it shows (in a band of colours alone, the base has
// BAND_HIGH_PRIORITY for a tile with the priority bit set). The cells are drawn in blocks of 4: a
// band holds up to 36, which covers a background's 33 across the screen.
constexpr int BAND_CELLS = 36;
struct BandCells {
    const uint8_t* tiles[BAND_CELLS];
    uint8_t colorBase[BAND_CELLS];
    uint8_t depth[BAND_CELLS];
    uint64_t hflips, vflips;  // bit i for cell i
};

// A background's band: from the cell under the screen's left edge on, with
// the room a 32-pixel step may read past the screen; its depths only where
// its colours are not alone (BandColorsAlone).
constexpr int BAND_WIDTH = 8 * BAND_CELLS;
// Its rows start on cache lines, so that no 32-byte store splits across two.
struct BackgroundBand {
    alignas(64) uint8_t colors[8][BAND_WIDTH];
    alignas(64) uint8_t depths[8][BAND_WIDTH];
};

// The first `count` cells of map line `y` (wrapped to the map, as
// BackgroundLineAt gives it) from the cell at the screen's left edge on;
// `depth` for priority 0 and 1.
void BandCellsAt(const BackgroundSetup& setup, uint32_t y, const uint8_t depth[2], BandCells* cells,
                 int count = BAND_CELLS);

// The sprites as the wider path keeps them, worked out once a picture from
// their shapes: the sprites each screen row holds (bit i % 64 of word i / 64
// for sprite i), and a band for each sprite the screen shows.
constexpr int OBJECT_BAND_WIDTH = 64;  // the widest sprite
struct ObjectBand {
    alignas(64) uint8_t colors[8][OBJECT_BAND_WIDTH];
    alignas(64) uint8_t depths[8][OBJECT_BAND_WIDTH];
    int tileLine;  // the sprite's line of tiles drawn (its line shown / 8), or -1
};
struct ObjectLayer {
    uint64_t onRow[SCENE_HEIGHT][2];
    int bandOf[SCENE_OBJECTS];  // -1 for the sprites out of sight
    // As many as there are sprites in sight (a kilobyte each), their pixels
    // not cleared: a band is drawn whole before a row reads it.
    std::unique_ptr<ObjectBand[]> bands;
};
void ObjectLayerOf(const ObjectShape* shapes, ObjectLayer* layer);

// The sprites' row planes hold OBJECT_PLANE_ROOM pixels before and after the
// screen's, so that a sprite across an edge is drawn whole.
constexpr int OBJECT_PLANE_ROOM = OBJECT_BAND_WIDTH;

#if KELP_X86_VECTORS
// The 8 rows of the first `count` cells (a multiple of 4) side by side into
// planes whose rows are `stride` bytes apart; the colours alone when
// `depths` is null.
void DrawCellsAvx2(const BandCells& cells, int count, int bitsPerPixel, uint8_t* colors, uint8_t* depths,
                   ptrdiff_t stride);

// The same cells' colours alone, as DrawBackgroundColors gives them: the
// index plus the cell's colour base, 0 where the index is 0.
void DrawCellColorsAvx2(const BandCells& cells, int count, int bitsPerPixel, uint8_t* colors, ptrdiff_t stride);

// DrawBackgroundColors on the 32-byte path, for a `width` of up to the
// screen's.
void DrawBackgroundColorsAvx2(const BackgroundSetup& setup, int row, int rows, uint8_t* colors, ptrdiff_t pitch,
                              int width);

// The band of map line `y` (wrapped to the map); `depth` for priority 0
// and 1. The cells of the screen's pixels alone are drawn: the band's last
// four only when the scroll shows a part of the 33rd.
void DrawBandAvx2(const BackgroundSetup& setup, uint32_t y, const uint8_t depth[2], BackgroundBand* band);

// The sprites' row `row` into planes at `colors` and `depths` (each with
// OBJECT_PLANE_ROOM on either side, the depths PLANE_CLEAR across the
// screen), their bands drawn as the rows reach them; `depth` for
// priorities 0-3. Gives the row in `drawn`, its pixels shown narrowed to
// the 32-pixel steps that hold a sprite.
void DrawObjectRowAvx2(const SceneState& scene, const ObjectShape* shapes, int row, const uint8_t depth[4],
                       ObjectLayer* layer, uint8_t* colors, uint8_t* depths, PlaneRow* drawn);
// The depths PLANE_CLEAR again once the row is put together: long before
// the next row reads them, so that no read waits on the stores.
void ClearObjectRowAvx2(const PlaneRow& drawn, uint8_t* depths);
#endif
