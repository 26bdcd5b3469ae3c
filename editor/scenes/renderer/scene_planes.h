// The layers as the wider path draws them (scene_screens.h): a row of a
// layer is two planes of bytes, the colour of each pixel (its CGRAM index)
// and its depth (scene_layers.h: its place in the mode's order of priority,
// 0 in front), 0xFF where the layer shows nothing (its colour there is
// anything). The screen is, pixel by pixel, the colour of the smallest
// depth; where every depth is 0xFF the backdrop, colour 0.
//
// A background's rows come from its band: the eight rows of one line of
// tiles, drawn once for the eight screen rows that show them. The sprites'
// rows are drawn one at a time from the sprites each row holds.
//
// Implemented in background_band.cpp, background_band_avx2.cpp,
// object_planes.cpp.
#pragma once
#include <cstdint>

#include "editor/scenes/renderer/scene_layers.h"
#include "platform/vector_paths.h"

constexpr uint8_t PLANE_CLEAR = 0xFF;

// One row of a layer: 256 pixels from `colors` and `depths`, whose layer
// shows nothing outside pixels `first` to `end` - 1 (multiples of 32).
struct PlaneRow {
    const uint8_t* colors;
    const uint8_t* depths;
    int first, end;
};

// A band: 36 cells of 8 x 8 pixels side by side, from the cell under the
// screen's left edge on (33 cross the screen at most; the rest make whole
// blocks of 4), and the room a 32-pixel step may read past them.
constexpr int BAND_CELLS = 36;
constexpr int BAND_WIDTH = 8 * BAND_CELLS;
struct BackgroundBand {
    uint8_t colors[8][BAND_WIDTH];
    uint8_t depths[8][BAND_WIDTH];
    uint32_t tileLine;  // the map's line of tiles drawn (map line / 8)
    bool drawn;
};

// What each cell of a band shows, from the map: the tile (its first byte;
// all zero where its bytes are not in the memory), flips applied by the
// band's draw, and the colour base and depth of every pixel it shows.
struct BandCells {
    const uint8_t* tiles[BAND_CELLS];
    uint8_t colorBase[BAND_CELLS];
    uint8_t depth[BAND_CELLS];
    uint64_t hflips, vflips;  // bit i for cell i
};

// The cells of map line `y` (wrapped to the map, as BackgroundLineAt gives
// it) from the cell at the screen's left edge on; `depth` for priority 0
// and 1.
void BandCellsAt(const BackgroundSetup& setup, uint32_t y, const uint8_t depth[2], BandCells* cells);

#if KELP_X86_VECTORS
// The band of map line `y` (wrapped to the map); `depth` for priority 0
// and 1.
void DrawBandAvx2(const BackgroundSetup& setup, uint32_t y, const uint8_t depth[2], BackgroundBand* band);
#endif

// The sprites each screen row holds, worked out once a picture from the
// sprites' shapes: bit i % 64 of word i / 64 for sprite i.
struct ObjectRows {
    uint64_t onRow[SCENE_HEIGHT][2];
};
void ObjectRowsOf(const ObjectShape* shapes, ObjectRows* rows);

// The sprites' row `row` into planes at `colors` and `depths`, each with
// room for OBJECT_PLANE_ROOM pixels before and after the screen's (a sprite
// writes whole cells across its edges): from their shapes and the rows they hold,
// `depth` for priorities 0-3. Gives the row, its pixels shown narrowed to
// the 32-pixel steps that hold a sprite; the planes' other bytes are left
// as they were.
constexpr int OBJECT_PLANE_ROOM = 8;
PlaneRow DrawObjectPlanes(const SceneState& scene, const ObjectShape* shapes, const ObjectRows& rows, int row,
                          const uint8_t depth[4], uint8_t* colors, uint8_t* depths);
