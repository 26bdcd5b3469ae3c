// A background map and its tiles at offsets of a ROM, as a game keeps them
// before it copies them to VRAM: the map's 16-bit entries
//
//   vhopppcc cccccccc   v/h flips, o priority, ppp palette row, c the tile
//
// (little-endian, in screens of 32 x 32 entries, left to right and then top
// to bottom, as the console reads them), the tiles 8 x 8 of 2, 4 or 8 bits
// a pixel from tile 0 on. With 16 x 16 tiles an entry covers tiles n,
// n + 1, n + 16 and n + 17. Palette row r is colours 4r-4r+3 of a 2-bit
// map and 16r-16r+15 of a 4-bit one; 8 bits a pixel take no row.
//
// kelp's map view, kelptiles' map export and import all read a map through
// this record, and draw it through the scene renderer's background unit
// (editor/scenes/renderer/scene_layers.h), whose memory ends where the ROM
// does: entries past its end show nothing, and so do tiles past it.
//
// Implemented in editor/maps/rom_map.cpp.
#pragma once
#include <cstdint>

#include "editor/scenes/renderer/scene_layers.h"

// The map sizes the console has, in entries.
constexpr int MAP_NARROW = 32, MAP_WIDE = 64;
// What an entry can name: tiles 0-1023 and palette rows 0-7.
constexpr int MAP_TILE_NUMBERS = 1024;
constexpr int MAP_PALETTE_ROWS = 8;
constexpr int MAP_SIZE_TEXT_SIZE = 8;  // "64x64" and its NUL

struct RomMap {
    const uint8_t* rom;
    int32_t romSize;
    int32_t mapAt;      // the first entry's first byte
    int32_t tilesAt;    // tile 0's first byte
    int bitsPerPixel;   // 2, 4 or 8
    bool wide, tall;    // 64 entries across, down (else 32)
    bool bigTiles;      // 16 x 16 tiles
};

inline int MapColumns(const RomMap& map)
{
    return map.wide ? MAP_WIDE : MAP_NARROW;
}
inline int MapRows(const RomMap& map)
{
    return map.tall ? MAP_WIDE : MAP_NARROW;
}
// The pixels a cell (one entry) takes each way: 8, or 16 for 16 x 16 tiles.
inline int MapCellPixels(const RomMap& map)
{
    return map.bigTiles ? 16 : 8;
}
inline int MapPixelWidth(const RomMap& map)
{
    return MapColumns(map) * MapCellPixels(map);
}
inline int MapPixelHeight(const RomMap& map)
{
    return MapRows(map) * MapCellPixels(map);
}
inline int MapEntries(const RomMap& map)
{
    return MapColumns(map) * MapRows(map);
}

// The colours of a palette row (4 or 16), or 256 for 8 bits a pixel, which
// has one set of colours and no rows.
inline int MapRowColors(int bitsPerPixel)
{
    return 1 << bitsPerPixel;
}
// The colour index of a row's colour 0 (0 for 8 bits a pixel).
inline int MapRowBase(int bitsPerPixel, int row)
{
    return bitsPerPixel < 8 ? row * MapRowColors(bitsPerPixel) : 0;
}

// One entry of the map.
struct MapEntry {
    bool present;  // within the ROM; an entry past its end shows nothing
    int tile;      // 0-1023
    int palette;   // 0-7 (8 bits a pixel: not used)
    int priority;
    bool hflip, vflip;
};

// The entry's index in the map's words: screens of 32 x 32 entries.
uint32_t MapEntryIndex(const RomMap& map, int column, int row);
MapEntry MapEntryAt(const RomMap& map, int column, int row);
// The entry as the map stores it.
uint16_t MapEntryWord(const MapEntry& entry);

// The 8 x 8 tile that quarter (across, down) of a cell shows, each 0 or 1
// as the picture has it (flips already applied): the entry's own tile for
// 8 x 8 tiles.
int MapQuarterTile(const RomMap& map, const MapEntry& entry, int across, int down);

// The tile's first byte in the ROM, or -1 when not all its bytes are there.
int64_t MapTileOffset(const RomMap& map, int tile);

// The background unit's setup of the map, scrolled so that screen row 0
// and column 0 show the map's pixel (left, top).
BackgroundSetup MapBackground(const RomMap& map, uint32_t left, uint32_t top);

// "32x32", "64x32", "32x64" or "64x64" (an "X" or spaces around the "x" as
// well): the map's size. False for any other text.
bool ReadMapSize(const char* text, bool* wide, bool* tall);
// The same text for a map: "64x32".
void WriteMapSize(const RomMap& map, char text[MAP_SIZE_TEXT_SIZE]);
