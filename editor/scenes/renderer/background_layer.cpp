// Background layers of modes 0, 1 and 3. A map is made of screens of 32 x
// 32 entries (1 KiW each), left to right, then top to bottom: a 64 x 32 map
// has its right half at the next screen, a 64 x 64 one four screens.
//
//   entry  vhopppcc cccccccc: v/h flips, o priority, ppp palette row,
//          c the tile (16 x 16 tiles: the 8 x 8 quarter at (x, y) of it is
//          c + (x >= 8 xor h) + 16 (y >= 8 xor v))
//   tile   8 rows of plane pairs: planes 0 and 1 at row r's bytes 2r, 2r + 1,
//          planes 2 and 3 16 bytes on, 4 and 5 32 on, 6 and 7 48 on; pixel 0
//          is bit 7 of each
//   colour palette row p of a 2-bit layer is 4p (mode 0 adds 32 for BG2, 64
//          for BG3, 96 for BG4), of a 4-bit layer 16p; 8 bits take no row.
//          Index 0 shows nothing.
#include <algorithm>
#include <cstddef>

#include "editor/scenes/renderer/scene_keys.h"
#include "editor/scenes/renderer/scene_layers.h"
#include "editor/scenes/renderer/scene_planes.h"

namespace {

// The bits of each background in modes 0, 1 and 3 (0: the mode has no
// such layer).
constexpr int LAYER_BITS[8][4] = {
    {2, 2, 2, 2}, {4, 4, 2, 0}, {0, 0, 0, 0}, {8, 4, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
};
constexpr int MODE0_COLORS_A_LAYER = 32;

}  // namespace

bool BackgroundFromScene(const SceneState& scene, int layer, BackgroundSetup* setup)
{
    const int mode = SceneMode(scene);
    if (layer < SCENE_BG1 || layer > SCENE_BG4 || LAYER_BITS[mode][layer] == 0)
        return false;
    const SceneMemory vram = {scene.vram, SCENE_VRAM_SIZE, true};
    const uint8_t sc = scene.bgsc[layer];
    const int nameBase = scene.bgnba[layer / 2] >> (4 * (layer & 1)) & 0xF;
    *setup = {
        .map = vram,
        .tiles = vram,
        .mapAt = uint64_t(sc >> 2) << 11,
        .tilesAt = uint64_t(nameBase) << 13,
        .bitsPerPixel = LAYER_BITS[mode][layer],
        .bigTiles = (scene.bgmode >> (4 + layer) & 1) != 0,
        .wide = (sc & 1) != 0,
        .tall = (sc & 2) != 0,
        .hofs = scene.bghofs[layer] & 0x3FFu,
        .vofs = scene.bgvofs[layer] & 0x3FFu,
        .colorBase = mode == 0 ? MODE0_COLORS_A_LAYER * layer : 0,
    };
    return true;
}

namespace {

// Walks rows `row` to `row` + `rows` - 1 of a background of BITS bits a
// pixel, tile by tile: `put(cell, base, pixels, r, x)` gets each tile row's
// 8 colour indexes (flips applied, 0 where the tile shows nothing), the
// colour its row's colour 0 stands at, and where it goes: row r of the
// rows, pixel x of the row (-7 to `width`: whole tiles cross the edges when
// the scroll shifts them). Rows within one line of tiles share their cells:
// each is worked out once for them all. A screen row alone (ONE_ROW) takes
// no loop over rows.
template <int BITS, bool ONE_ROW, typename Put>
void WalkRows(const BackgroundSetup& setup, int row, int rows, int width, Put put)
{
    constexpr int ROW_COLORS = BITS < 8 ? 1 << BITS : 0;
    const uint32_t fine = setup.hofs & 7;
    // A tile more than the width holds when the scroll shifts them.
    const uint32_t columns = uint32_t(width) / 8 - (fine == 0);
    for (int done = 0; done < rows;) {
        const BackgroundLine line = BackgroundLineAt(setup, uint32_t(row + done) + 1 + setup.vofs);
        const int run = ONE_ROW ? 1 : std::min(rows - done, 8 - int(line.y & 7));
        for (uint32_t column = 0; column <= columns; ++column) {
            const BackgroundCell cell = BackgroundCellAt(setup, line, (setup.hofs & ~7u) + 8 * column);
            const uint8_t* tile = SceneBytes(setup.tiles, cell.tileAt, TileBytes(BITS));
            const int base = setup.colorBase + cell.palette * ROW_COLORS;
            const int x = 8 * int(column) - int(fine);
            for (int k = 0; k < run; ++k) {
                uint64_t pixels = tile ? PlanarRow<BITS>(tile, cell.vflip ? cell.row - k : cell.row + k) : 0;
                if (cell.hflip)
                    pixels = MirrorRow(pixels);
                put(cell, base, pixels, done + k, x);
            }
        }
        done += run;
    }
}

template <int BITS>
void DrawKeysOf(const BackgroundSetup& setup, int row, const uint8_t depth[2], uint16_t* keys, int width)
{
    WalkRows<BITS, true>(setup, row, 1, width, [&](const BackgroundCell& cell, int base, uint64_t pixels, int, int x) {
        TileRowKeys(pixels, static_cast<uint16_t>(depth[cell.priority] << 8), static_cast<uint16_t>(base),
                    SCENE_CLEAR, keys + x);
    });
}

// The 8 colour indexes of a tile row with `base` added to each but 0,
// eight bytes at once: a byte's top bit, after adding 7F to its low seven,
// says whether it is 0. No byte carries: a colour and its base stay below
// 256, as they do in a key.
inline uint64_t ShownColors(uint64_t pixels, int base)
{
    constexpr uint64_t LOW_BITS = 0x7F7F7F7F7F7F7F7Fu, TOP_BITS = 0x8080808080808080u, ONES = 0x0101010101010101u;
    const uint64_t shown = (((pixels & LOW_BITS) + LOW_BITS) | pixels) & TOP_BITS;
    return pixels + (ONES * uint64_t(base & 0xFF) & (shown >> 7) * 0xFF);
}

template <int BITS>
void DrawColorsOf(const BackgroundSetup& setup, int row, int rows, uint8_t* colors, ptrdiff_t pitch, int width)
{
    WalkRows<BITS, false>(setup, row, rows, width, [&](const BackgroundCell&, int base, uint64_t pixels, int r, int x) {
        const uint64_t shown = ShownColors(pixels, base);
        std::memcpy(colors + pitch * r + x, &shown, sizeof shown);
    });
}

}  // namespace

void DrawBackgroundRow(const BackgroundSetup& setup, int row, const uint8_t depth[2], uint16_t* keys, int width)
{
    if (setup.bitsPerPixel == 2)
        DrawKeysOf<2>(setup, row, depth, keys, width);
    else if (setup.bitsPerPixel == 4)
        DrawKeysOf<4>(setup, row, depth, keys, width);
    else
        DrawKeysOf<8>(setup, row, depth, keys, width);
}

void DrawBackgroundColors(const BackgroundSetup& setup, int row, int rows, uint8_t* colors, ptrdiff_t pitch,
                          int width)
{
#if KELP_X86_VECTORS
    // A line of tiles four cells at a time, whichever memory they are in.
    if (VectorPathInUse() == VECTOR_PATH_AVX2 && width <= SCENE_WIDTH)
        return DrawBackgroundColorsAvx2(setup, row, rows, colors, pitch, width);
#endif
    if (setup.bitsPerPixel == 2)
        DrawColorsOf<2>(setup, row, rows, colors, pitch, width);
    else if (setup.bitsPerPixel == 4)
        DrawColorsOf<4>(setup, row, rows, colors, pitch, width);
    else
        DrawColorsOf<8>(setup, row, rows, colors, pitch, width);
}
