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

// Rows `row` to `row` + `rows` - 1 of a background of BITS bits a pixel,
// each into its row of keys, `stride` keys apart. Rows within one line of
// tiles share their cells: each is worked out once for them all. A screen
// row alone (ONE_ROW) takes no loop over rows.
template <int BITS, bool ONE_ROW>
void DrawRowsOf(const BackgroundSetup& setup, int row, int rows, const uint8_t depth[2], uint16_t* keys,
                ptrdiff_t stride, int width)
{
    constexpr int ROW_COLORS = BITS < 8 ? 1 << BITS : 0;
    const uint32_t fine = setup.hofs & 7;
    // A tile more than the width holds when the scroll shifts them.
    const uint32_t columns = uint32_t(width) / 8 - (fine == 0);
    for (int done = 0; done < rows;) {
        const BackgroundLine line = BackgroundLineAt(setup, uint32_t(row + done) + 1 + setup.vofs);
        const int run = ONE_ROW ? 1 : std::min(rows - done, 8 - int(line.y & 7));
        uint16_t* out = keys + stride * done - int(fine);
        for (uint32_t column = 0; column <= columns; ++column, out += 8) {
            const BackgroundCell cell = BackgroundCellAt(setup, line, (setup.hofs & ~7u) + 8 * column);
            const uint8_t* tile = SceneBytes(setup.tiles, cell.tileAt, TileBytes(BITS));
            const auto shown = static_cast<uint16_t>(depth[cell.priority] << 8);
            const auto base = static_cast<uint16_t>(setup.colorBase + cell.palette * ROW_COLORS);
            for (int k = 0; k < run; ++k) {
                uint64_t pixels = tile ? PlanarRow<BITS>(tile, cell.vflip ? cell.row - k : cell.row + k) : 0;
                if (cell.hflip)
                    pixels = MirrorRow(pixels);
                TileRowKeys(pixels, shown, base, SCENE_CLEAR, out + stride * k);
            }
        }
        done += run;
    }
}

}  // namespace

void DrawBackgroundRow(const BackgroundSetup& setup, int row, const uint8_t depth[2], uint16_t* keys, int width)
{
    if (setup.bitsPerPixel == 2)
        DrawRowsOf<2, true>(setup, row, 1, depth, keys, 0, width);
    else if (setup.bitsPerPixel == 4)
        DrawRowsOf<4, true>(setup, row, 1, depth, keys, 0, width);
    else
        DrawRowsOf<8, true>(setup, row, 1, depth, keys, 0, width);
}

void DrawBackgroundRows(const BackgroundSetup& setup, int row, int rows, const uint8_t depth[2], uint16_t* keys,
                        ptrdiff_t stride, int width)
{
    if (setup.bitsPerPixel == 2)
        DrawRowsOf<2, false>(setup, row, rows, depth, keys, stride, width);
    else if (setup.bitsPerPixel == 4)
        DrawRowsOf<4, false>(setup, row, rows, depth, keys, stride, width);
    else
        DrawRowsOf<8, false>(setup, row, rows, depth, keys, stride, width);
}
