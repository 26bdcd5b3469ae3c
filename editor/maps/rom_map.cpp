#include "editor/maps/rom_map.h"

#include <cctype>
#include <cstdio>

namespace {

constexpr uint32_t SCREEN_ENTRIES = 32 * 32;

// "32" or "64" at `text`, moving past it.
bool ReadSide(const char** text, bool* large)
{
    const char* c = *text;
    if ((c[0] == '3' && c[1] == '2') || (c[0] == '6' && c[1] == '4')) {
        *large = c[0] == '6';
        *text = c + 2;
        return true;
    }
    return false;
}

void SkipSpaces(const char** text)
{
    while (**text == ' ')
        ++*text;
}

}  // namespace

uint32_t MapEntryIndex(const RomMap& map, int column, int row)
{
    const uint32_t screen = uint32_t(row / 32) * (map.wide ? 2 : 1) + uint32_t(column / 32);
    return screen * SCREEN_ENTRIES + uint32_t(row % 32) * 32 + uint32_t(column % 32);
}

MapEntry MapEntryAt(const RomMap& map, int column, int row)
{
    const int64_t at = int64_t{map.mapAt} + 2 * int64_t{MapEntryIndex(map, column, row)};
    if (at < 0 || at + 2 > map.romSize)
        return MapEntry{.present = false, .tile = 0, .palette = 0, .priority = 0, .hflip = false, .vflip = false};
    const unsigned word = map.rom[at] | map.rom[at + 1] << 8;
    return MapEntry{
        .present = true,
        .tile = int(word & 0x3FF),
        .palette = int(word >> 10 & 7),
        .priority = int(word >> 13 & 1),
        .hflip = (word & 0x4000) != 0,
        .vflip = (word & 0x8000) != 0,
    };
}

uint16_t MapEntryWord(const MapEntry& entry)
{
    return static_cast<uint16_t>((entry.tile & 0x3FF) | (entry.palette & 7) << 10 | (entry.priority & 1) << 13 |
                                 int(entry.hflip) << 14 | int(entry.vflip) << 15);
}

int MapQuarterTile(const RomMap& map, const MapEntry& entry, int across, int down)
{
    if (!map.bigTiles)
        return entry.tile;
    return (entry.tile + (across ^ int(entry.hflip)) + 16 * (down ^ int(entry.vflip))) % MAP_TILE_NUMBERS;
}

int64_t MapTileOffset(const RomMap& map, int tile)
{
    const int64_t at = int64_t{map.tilesAt} + int64_t{tile} * TileBytes(map.bitsPerPixel);
    return at >= 0 && at + TileBytes(map.bitsPerPixel) <= map.romSize ? at : -1;
}

BackgroundSetup MapBackground(const RomMap& map, uint32_t left, uint32_t top)
{
    const SceneMemory rom = {map.rom, uint32_t(map.romSize), false};
    // The unit shows map line row + 1 + VOFS on screen row `row`.
    return BackgroundSetup{
        .map = rom,
        .tiles = rom,
        .mapAt = uint64_t(map.mapAt),
        .tilesAt = uint64_t(map.tilesAt),
        .bitsPerPixel = map.bitsPerPixel,
        .bigTiles = map.bigTiles,
        .wide = map.wide,
        .tall = map.tall,
        .hofs = left,
        .vofs = top - 1,
        .colorBase = 0,
    };
}

bool ReadMapSize(const char* text, bool* wide, bool* tall)
{
    SkipSpaces(&text);
    bool across = false, down = false;
    if (!ReadSide(&text, &across))
        return false;
    SkipSpaces(&text);
    if (std::tolower(static_cast<unsigned char>(*text)) != 'x')
        return false;
    ++text;
    SkipSpaces(&text);
    if (!ReadSide(&text, &down))
        return false;
    SkipSpaces(&text);
    if (*text)
        return false;
    *wide = across;
    *tall = down;
    return true;
}

void WriteMapSize(const RomMap& map, char text[MAP_SIZE_TEXT_SIZE])
{
    std::snprintf(text, MAP_SIZE_TEXT_SIZE, "%dx%d", MapColumns(map), MapRows(map));
}
