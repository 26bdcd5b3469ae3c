// One tile of a map, as the ROM keeps it and as a cell shows it: stored,
// its pixels are the tile's own colours (0 to 3, 15 or 255) the right way
// round; shown, the entry's flips are applied and every colour but 0 has
// its palette row's base added, as the map is drawn. Both are 8 rows of 8
// pixels, row by row.
//
// Implemented in editor/maps/map_tiles.cpp.
#pragma once
#include <cstdint>

#include "editor/maps/rom_map.h"

constexpr int MAP_TILE_SIDE = 8;
constexpr int MAP_TILE_PIXELS = MAP_TILE_SIDE * MAP_TILE_SIDE;

// Tile `tile`'s stored pixels. False, and every pixel 0, when its bytes are
// not all in the ROM.
bool ReadMapTile(const RomMap& map, int tile, uint8_t pixels[MAP_TILE_PIXELS]);

// The stored pixels as the tile's bytes at `bytes` (8 x bitsPerPixel of
// them), each pixel's low bits taken as the format's store takes them.
void EncodeMapTile(const uint8_t pixels[MAP_TILE_PIXELS], int bitsPerPixel, uint8_t* bytes);

// The pixels as an edit tile's rows of 16 (the EDIT_TILE_SIZE bytes at
// `rows`, editor_state.h), the rest 0: as the edit grid and the built-in
// formats' encoders take a tile.
void MapTileAsEditRows(const uint8_t pixels[MAP_TILE_PIXELS], uint8_t* rows);

// Stored to shown, in the entry's flips and palette row.
void ShowMapTile(const uint8_t stored[MAP_TILE_PIXELS], const MapEntry& entry, int bitsPerPixel,
                 uint8_t shown[MAP_TILE_PIXELS]);
// Shown to stored: flipped back, and each colour's low bits taken, which
// takes its row away (a row's colours are a whole row's step apart, so
// colour 37 of row 2 is the tile's colour 5 and colour 0 stays 0).
void StoreShownTile(const uint8_t shown[MAP_TILE_PIXELS], const MapEntry& entry, int bitsPerPixel,
                    uint8_t stored[MAP_TILE_PIXELS]);

// Where pixel (x, y) of a cell's tile comes from in the stored tile (the
// same rule leads back): flipped as the entry says.
inline int FlippedPixel(const MapEntry& entry, int x, int y)
{
    const int column = entry.hflip ? MAP_TILE_SIDE - 1 - x : x;
    const int row = entry.vflip ? MAP_TILE_SIDE - 1 - y : y;
    return row * MAP_TILE_SIDE + column;
}
