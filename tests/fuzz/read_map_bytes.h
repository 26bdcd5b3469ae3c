// What kelp's map view and kelptiles map do to a ROM, on bytes held in
// memory: the first MAP_INPUT_HEADER bytes choose the map, the rest is the
// ROM. A window of the map is drawn on each vector path the processor runs,
// every pixel checked against its entry's tile shown alone (read, flipped
// and put in its palette row by editor/maps/map_tiles); and every tile the
// map names, shown and stored back as map import stores a cell, must give
// the ROM's bytes again. A pixel or a byte unlike them is a fault, and
// stops the program. Shared by the fuzz target and the test that replays
// its inputs.
//
//   byte 0      bits 0-1 the depth (2, 4, 8, 8 bits a pixel), bit 2 64
//               entries across, bit 3 64 down, bit 4 16 x 16 tiles
//   bytes 1-3   the map's offset in the ROM, little-endian (past its end
//               too: nothing shows there)
//   bytes 4-6   tile 0's offset, the same way
//   bytes 7-10  the window's left and top pixels, 16 bits each
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "editor/maps/map_pixels.h"
#include "editor/maps/map_tiles.h"
#include "editor/maps/rom_map.h"
#include "platform/vector_paths.h"

constexpr size_t MAP_INPUT_HEADER = 11;
// The map view's tile area, and a column more where the window starts
// within a tile.
constexpr int MAP_WINDOW_WIDTH = 136, MAP_WINDOW_HEIGHT = 160;

namespace map_input_detail {

inline int32_t Little24(const uint8_t* bytes)
{
    return int32_t(bytes[0] | bytes[1] << 8 | bytes[2] << 16);
}

[[noreturn]] inline void Fault(const char* what, int x, int y)
{
    std::fprintf(stderr, "map fuzz: %s at (%d, %d)\n", what, x, y);
    std::abort();
}

// The map's pixels from each entry's tile alone, a tile at a time (the
// last one shown kept for the pixels beside it).
class PixelsAlone {
public:
    explicit PixelsAlone(const RomMap& map) : map_(map) {}

    // Pixel (x, y) of the map, wrapped to it as the console wraps it.
    uint8_t At(uint32_t x, uint32_t y)
    {
        x %= uint32_t(MapPixelWidth(map_));
        y %= uint32_t(MapPixelHeight(map_));
        const int key = int(y / 8 * 1024 + x / 8);
        if (key != key_) {
            key_ = key;
            const uint32_t cell = uint32_t(MapCellPixels(map_));
            entry_ = MapEntryAt(map_, int(x / cell), int(y / cell));
            uint8_t stored[MAP_TILE_PIXELS];
            ReadMapTile(map_, MapQuarterTile(map_, entry_, int(x % cell / 8), int(y % cell / 8)), stored);
            ShowMapTile(stored, entry_, map_.bitsPerPixel, shown_);
        }
        return entry_.present ? shown_[y % 8 * MAP_TILE_SIDE + x % 8] : 0;
    }

private:
    const RomMap& map_;
    int key_ = -1;
    MapEntry entry_{};
    uint8_t shown_[MAP_TILE_PIXELS] = {};
};

// The window on every path the processor runs, against the tiles alone.
inline void CheckWindow(const RomMap& map, uint32_t left, uint32_t top)
{
    std::vector<uint8_t> alone(size_t(MAP_WINDOW_WIDTH) * MAP_WINDOW_HEIGHT);
    PixelsAlone pixels(map);
    for (int y = 0; y < MAP_WINDOW_HEIGHT; ++y)
        for (int x = 0; x < MAP_WINDOW_WIDTH; ++x)
            alone[size_t(y) * MAP_WINDOW_WIDTH + size_t(x)] = pixels.At(left + uint32_t(x), top + uint32_t(y));
    const VectorPath chosen = VectorPathInUse();
    std::vector<uint8_t> drawn(alone.size());
    for (int path = 0; path < VECTOR_PATHS; ++path) {
        if (!UseVectorPath(static_cast<VectorPath>(path)))
            continue;
        std::memset(drawn.data(), 0xA5, drawn.size());
        DrawMapPixels(map, left, top, MAP_WINDOW_WIDTH, MAP_WINDOW_HEIGHT, drawn.data(), MAP_WINDOW_WIDTH);
        for (size_t at = 0; at < drawn.size(); ++at)
            if (drawn[at] != alone[at])
                Fault(VECTOR_PATH_NAMES[path], int(at % MAP_WINDOW_WIDTH), int(at / MAP_WINDOW_WIDTH));
    }
    UseVectorPath(chosen);
}

// Each entry's tile shown in the entry's flips and row, then stored back:
// the ROM's bytes again.
inline void CheckStoredBack(const RomMap& map)
{
    uint8_t stored[MAP_TILE_PIXELS], shown[MAP_TILE_PIXELS], again[MAP_TILE_PIXELS], bytes[8 * 8];
    for (int row = 0; row < MapRows(map); ++row)
        for (int column = 0; column < MapColumns(map); ++column) {
            const MapEntry entry = MapEntryAt(map, column, row);
            if (!entry.present || !ReadMapTile(map, entry.tile, stored))
                continue;
            ShowMapTile(stored, entry, map.bitsPerPixel, shown);
            StoreShownTile(shown, entry, map.bitsPerPixel, again);
            EncodeMapTile(again, map.bitsPerPixel, bytes);
            if (std::memcmp(bytes, map.rom + MapTileOffset(map, entry.tile), size_t(8 * map.bitsPerPixel)) != 0)
                Fault("a tile stored back", column, row);
        }
}

}  // namespace map_input_detail

// The checks on one input; false when it is too short to name a map.
inline bool ReadMapBytes(const uint8_t* data, size_t size)
{
    using namespace map_input_detail;
    if (size < MAP_INPUT_HEADER)
        return false;
    static const int DEPTHS[4] = {2, 4, 8, 8};
    const RomMap map = {
        .rom = data + MAP_INPUT_HEADER,
        .romSize = int32_t(size - MAP_INPUT_HEADER),
        .mapAt = Little24(data + 1),
        .tilesAt = Little24(data + 4),
        .bitsPerPixel = DEPTHS[data[0] & 3],
        .wide = (data[0] & 4) != 0,
        .tall = (data[0] & 8) != 0,
        .bigTiles = (data[0] & 16) != 0,
    };
    const uint32_t left = uint32_t(data[7] | data[8] << 8), top = uint32_t(data[9] | data[10] << 8);
    CheckWindow(map, left, top);
    // The map view's own windows start on a cell.
    CheckWindow(map, left & ~7u, top & ~7u);
    CheckStoredBack(map);
    return true;
}
