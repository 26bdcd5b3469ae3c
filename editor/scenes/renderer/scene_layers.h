// What the renderer's units share: where a layer takes its bytes from, the
// row each unit draws, and the 8-pixel rows of a tile.
//
// A unit draws one screen row of its layer as keys: depth << 8 | colour,
// where the depth is the layer's place in the mode's order of priority for
// that pixel's priority (0 in front), and SCENE_CLEAR where it shows
// nothing. The screen is then, pixel by pixel, the smallest key of the
// layers: the front one that shows a colour.
//
// Implemented in background_layer.cpp, object_layer.cpp, mode7_layer.cpp.
#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "editor/scenes/renderer/scene_render.h"

constexpr uint16_t SCENE_CLEAR = 0xFF00;

// A row of keys: the 256 pixels with room for 8 before and 16 after, so a
// unit may write whole 8-pixel tiles across either edge.
constexpr int SCENE_ROW_BEFORE = 8;
constexpr int SCENE_ROW_AFTER = 16;
struct SceneRow {
    uint16_t keys[SCENE_ROW_BEFORE + SCENE_WIDTH + SCENE_ROW_AFTER];
    uint16_t* Pixels() { return keys + SCENE_ROW_BEFORE; }
};

// Bytes a layer reads: the VRAM, whose addresses wrap at its end (its size
// a power of two), or (for a map and tiles at offsets of a ROM) a file,
// past whose end nothing is.
struct SceneMemory {
    const uint8_t* bytes;
    uint32_t size;
    bool wraps;
};

// `count` bytes at `at`, or null when they are not all there.
inline const uint8_t* SceneBytes(const SceneMemory& memory, uint64_t at, uint32_t count)
{
    if (memory.wraps)
        at &= memory.size - 1;
    return at <= memory.size && count <= memory.size - at ? memory.bytes + at : nullptr;
}

// One background layer as the registers set it up, its map and tiles from
// any memory: the scene's VRAM (BackgroundFromScene) or a ROM.
struct BackgroundSetup {
    SceneMemory map;
    SceneMemory tiles;
    uint64_t mapAt;      // the first 32 x 32 screen's first entry
    uint64_t tilesAt;    // tile 0's first byte
    int bitsPerPixel;    // 2, 4 or 8
    bool bigTiles;       // 16 x 16: an entry covers tiles n, n + 1, n + 16, n + 17
    bool wide, tall;     // 64 entries across, down (else 32)
    uint32_t hofs, vofs;
    int colorBase;       // added to every colour (mode 0: 32 for BG2, ...)
};

// Layer `layer` (SCENE_BG1 ... SCENE_BG4) of the scene in its mode; false
// when the mode has no such layer (or is mode 7).
bool BackgroundFromScene(const SceneState& scene, int layer, BackgroundSetup* setup);

// One line of a background's map: map line `y` (scroll added, not yet
// wrapped), where its entries start.
struct BackgroundLine {
    uint32_t y;           // wrapped to the map
    uint32_t firstEntry;  // the entry index of the line's leftmost tile
};

inline uint32_t BackgroundTileShift(const BackgroundSetup& setup)
{
    return setup.bigTiles ? 4 : 3;
}

inline BackgroundLine BackgroundLineAt(const BackgroundSetup& setup, uint32_t y)
{
    const uint32_t shift = BackgroundTileShift(setup);
    y &= ((setup.tall ? 64u : 32u) << shift) - 1;
    const uint32_t ty = y >> shift;
    // Screens of 32 x 32 entries, left to right, then top to bottom.
    return {y, (ty >> 5) * (setup.wide ? 2048u : 1024u) + (ty & 31) * 32};
}

// Where a cell whose entry is not there finds its tile: in no memory.
constexpr uint64_t BACKGROUND_NO_TILE = UINT64_MAX;

// The entry and 8 x 8 tile that a background shows at pixel x (scroll
// added, not yet wrapped) of a line of its map.
struct BackgroundCell {
    uint16_t entry;      // vhopppcc cccccccc
    int tile;            // the 8 x 8 tile, 16 x 16 ones' quarter chosen
    uint64_t tileAt;     // its first byte in the tiles' memory
    int row;             // its row shown, flips applied
    bool hflip, vflip;
    int priority;
    int palette;
};

inline BackgroundCell BackgroundCellAt(const BackgroundSetup& setup, const BackgroundLine& line, uint32_t x)
{
    const uint32_t shift = BackgroundTileShift(setup);
    x &= ((setup.wide ? 64u : 32u) << shift) - 1;
    const uint32_t tx = x >> shift;
    const uint32_t index = line.firstEntry + (tx >> 5) * 1024 + (tx & 31);
    const uint8_t* bytes = SceneBytes(setup.map, setup.mapAt + 2 * uint64_t{index}, 2);
    BackgroundCell cell;
    cell.entry = bytes ? static_cast<uint16_t>(bytes[0] | bytes[1] << 8) : 0;
    cell.hflip = (cell.entry & 0x4000) != 0;
    cell.vflip = (cell.entry & 0x8000) != 0;
    cell.priority = cell.entry >> 13 & 1;
    cell.palette = cell.entry >> 10 & 7;
    cell.tile = cell.entry & 0x3FF;
    if (setup.bigTiles) {
        const int across = int(x >> 3 & 1) ^ cell.hflip, down = int(line.y >> 3 & 1) ^ cell.vflip;
        cell.tile = (cell.tile + across + 16 * down) & 0x3FF;
    }
    cell.row = cell.vflip ? 7 - int(line.y & 7) : int(line.y & 7);
    // An entry past the end of its memory (a map at ROM offsets that runs
    // past the ROM's end) shows nothing, not tile 0.
    cell.tileAt = bytes ? setup.tilesAt + uint64_t(cell.tile) * uint64_t(8 * setup.bitsPerPixel) : BACKGROUND_NO_TILE;
    return cell;
}

// Bytes of one 8 x 8 tile of `bitsPerPixel`.
constexpr int TileBytes(int bitsPerPixel)
{
    return 8 * bitsPerPixel;
}

// Where pixel j of a row stands in a 64-bit number stored in memory.
constexpr int PixelShift(int j)
{
    return std::endian::native == std::endian::little ? 8 * j : 8 * (7 - j);
}

// Each plane byte's 8 bits as 8 pixel bytes of 0 or 1, bit 7 the leftmost.
constexpr std::array<uint64_t, 256> SpreadTable()
{
    std::array<uint64_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        for (int j = 0; j < 8; ++j)
            table[size_t(b)] |= uint64_t((b >> (7 - j)) & 1) << PixelShift(j);
    return table;
}
inline constexpr std::array<uint64_t, 256> PLANE_SPREAD = SpreadTable();

// Row `row` of the planar tile of BITS bits a pixel at `tile` (TileBytes
// bytes): its 8 colour indexes, leftmost first in memory order.
template <int BITS>
inline uint64_t PlanarRow(const uint8_t* tile, int row)
{
    uint64_t pixels = 0;
    for (int pair = 0; pair < BITS / 2; ++pair) {
        const uint8_t* planes = tile + 16 * pair + 2 * row;
        pixels |= PLANE_SPREAD[planes[0]] << (2 * pair) | PLANE_SPREAD[planes[1]] << (2 * pair + 1);
    }
    return pixels;
}

// The same for a depth known only at run time (2, 4 or 8).
inline uint64_t PlanarTileRow(const uint8_t* tile, int bitsPerPixel, int row)
{
    return bitsPerPixel == 2 ? PlanarRow<2>(tile, row)
           : bitsPerPixel == 4 ? PlanarRow<4>(tile, row)
                               : PlanarRow<8>(tile, row);
}

// The 8 pixels of a row the other way round.
inline uint64_t MirrorRow(uint64_t pixels)
{
    return __builtin_bswap64(pixels);
}

// The row of one background: screen row `row` shows map line row + 1 + VOFS.
// `depth` is its depth for priority 0 and 1. The first `width` pixels are
// drawn (a multiple of 8, up to the screen's 256; kelp's map view needs
// its tile area's 128), and whole tiles across the edges of those.
void DrawBackgroundRow(const BackgroundSetup& setup, int row, const uint8_t depth[2], uint16_t* keys,
                       int width = SCENE_WIDTH);
// A background drawn alone (a map at offsets of a ROM): the colours, not
// keys, of `rows` rows from `row`, each pixel the colour index shown (the
// row's base and colorBase added) or 0 where the tile shows nothing, into
// rows of `pitch` bytes from `colors`, `width` pixels each. Every tile must
// fall whole within the width: HOFS and `width` multiples of 8. Its cells
// are worked out once a line of tiles.
void DrawBackgroundColors(const BackgroundSetup& setup, int row, int rows, uint8_t* colors, ptrdiff_t pitch,
                          int width);

// Mode 7's one layer, BG1.
void DrawMode7Row(const SceneState& scene, int row, uint8_t depth, uint16_t* keys);

// Mode 7's pixel at screen (x, row): the map's tile number there and the
// colour, or false where the outside rule shows nothing.
bool Mode7PixelAt(const SceneState& scene, int x, int row, int* tile, uint8_t* color);

// Sprites: the size of sprite `index` in pixels, and the tile of one of its
// 8 x 8 cells.
struct ObjectShape {
    int x, y;           // x from -256 to 255; y the first screen row
    int width, height;
    int name;           // 9 bits: the table and the first tile
    int palette, priority;
    bool hflip, vflip;
};
ObjectShape ObjectAt(const SceneState& scene, int index);
constexpr int SCENE_OBJECTS = 128;
// All of them, sprite i into shapes[i].
void ObjectsAt(const SceneState& scene, ObjectShape shapes[SCENE_OBJECTS]);
// The VRAM word of the 8 x 8 tile in cell (column, row) of the sprite as
// drawn (flips already applied to the cell), and its 9-bit number.
uint32_t ObjectTileWord(const SceneState& scene, const ObjectShape& shape, int column, int row, int* tile);

// The sprites' row; `depth` for priorities 0-3. `shapes` are all 128
// sprites as ObjectAt gives them (worked out once a picture).
void DrawObjectRow(const SceneState& scene, const ObjectShape* shapes, int row, const uint8_t depth[4],
                   uint16_t* keys);
