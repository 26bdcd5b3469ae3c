#include "editor/maps/map_tiles.h"

#include <cstring>

#include "editor/editor_state.h"
#include "editor/formats/row_codecs.h"

bool ReadMapTile(const RomMap& map, int tile, uint8_t pixels[MAP_TILE_PIXELS])
{
    const int64_t at = MapTileOffset(map, tile);
    if (at < 0) {
        std::memset(pixels, 0, MAP_TILE_PIXELS);
        return false;
    }
    for (int row = 0; row < MAP_TILE_SIDE; ++row) {
        const uint64_t colors = PlanarTileRow(map.rom + at, map.bitsPerPixel, row);
        for (int x = 0; x < MAP_TILE_SIDE; ++x)
            pixels[row * MAP_TILE_SIDE + x] = static_cast<uint8_t>(colors >> PixelShift(x));
    }
    return true;
}

void EncodeMapTile(const uint8_t pixels[MAP_TILE_PIXELS], int bitsPerPixel, uint8_t* bytes)
{
    // The built-in formats' encoders, on an edit tile's rows of 16.
    uint8_t tile[EDIT_TILE_SIZE];
    MapTileAsEditRows(pixels, tile);
    if (bitsPerPixel == 2)
        PackRows2(tile, MAP_TILE_SIDE, bytes);
    else if (bitsPerPixel == 4)
        PackRows4(tile, MAP_TILE_SIDE, bytes);
    else
        PackRows8(tile, MAP_TILE_SIDE, bytes);
}

void MapTileAsEditRows(const uint8_t pixels[MAP_TILE_PIXELS], uint8_t* rows)
{
    std::memset(rows, 0, EDIT_TILE_SIZE);
    for (int row = 0; row < MAP_TILE_SIDE; ++row)
        std::memcpy(rows + row * EDIT_TILE_STRIDE, pixels + row * MAP_TILE_SIDE, MAP_TILE_SIDE);
}

void ShowMapTile(const uint8_t stored[MAP_TILE_PIXELS], const MapEntry& entry, int bitsPerPixel,
                 uint8_t shown[MAP_TILE_PIXELS])
{
    const int base = MapRowBase(bitsPerPixel, entry.palette);
    for (int y = 0; y < MAP_TILE_SIDE; ++y)
        for (int x = 0; x < MAP_TILE_SIDE; ++x) {
            const uint8_t color = stored[FlippedPixel(entry, x, y)];
            shown[y * MAP_TILE_SIDE + x] = static_cast<uint8_t>(color ? color + base : 0);
        }
}

void StoreShownTile(const uint8_t shown[MAP_TILE_PIXELS], const MapEntry& entry, int bitsPerPixel,
                    uint8_t stored[MAP_TILE_PIXELS])
{
    const int mask = MapRowColors(bitsPerPixel) - 1;
    for (int y = 0; y < MAP_TILE_SIDE; ++y)
        for (int x = 0; x < MAP_TILE_SIDE; ++x)
            stored[FlippedPixel(entry, x, y)] = static_cast<uint8_t>(shown[y * MAP_TILE_SIDE + x] & mask);
}
