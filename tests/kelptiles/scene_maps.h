// The background maps of the shared scene ROMs: where each ROM keeps a
// layer's map and tiles (the ROM offsets the fixtures' scenes.json gives;
// the ROMs copy them to VRAM as they stand), how the layer reads them, and
// kelptiles map's options for it. And the pictures the map tests compare.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "editor/maps/map_reading.h"
#include "editor/scenes/renderer/scene_render.h"
#include "editor/scenes/scene_fixtures.h"
#include "tiles_run.h"

struct SceneMap {
    const char* scene;
    int layer;
    const char* map;    // ROM offsets
    const char* tiles;
    const char* size;
    const char* format;
    int bitsPerPixel;
    bool tile16;
};

inline const std::vector<SceneMap> SCENE_MAPS = {
    {"m1_bg1", SCENE_BG1, "800", "2800", "64x32", "4BPP", 4, false},
    {"m1_bg2", SCENE_BG2, "1800", "2A00", "32x32", "4BPP", 4, true},
    {"m1_bg3", SCENE_BG3, "2000", "2E00", "32x32", "2BPP", 2, false},
    {"m3_bg1", SCENE_BG1, "800", "1C00", "32x32", "8BPP", 8, false},
    {"m3_all", SCENE_BG2, "1000", "1800", "32x32", "4BPP", 4, false},
};

// Named by its scene in the tests' names and messages.
inline void PrintTo(const SceneMap& map, std::ostream* out)
{
    *out << map.scene;
}

inline std::string SceneRom(const SceneMap& map)
{
    return SceneFixture(std::string("roms/") + map.scene + ".sfc");
}
inline std::string StateOf(const SceneMap& map)
{
    return SceneFixture(std::string("snes9x/") + map.scene + ".000");
}

// kelptiles map export or import of the layer's map, in the state's colours.
inline std::vector<std::string> MapCommand(const char* verb, const SceneMap& map, const std::string& rom,
                                           const std::string& png)
{
    std::vector<std::string> arguments = {"map",     verb,     rom,        png,         "--map", map.map,
                                          "--tiles", map.tiles, "--size",  map.size,    "--format",
                                          map.format, "--palette", StateOf(map)};
    if (map.tile16)
        arguments.push_back("--tile16");
    return arguments;
}

inline size_t HexOffset(const char* text)
{
    return std::stoul(text, nullptr, 16);
}

// A picture's pixel index, of an indexed picture.
inline uint8_t IndexAt(const PngFile& picture, int x, int y)
{
    return picture.bytes.at(size_t(y) * picture.width + size_t(x));
}

// The layer's map in `rom` (the scene's ROM, or a copy), read apart from
// kelptiles.
inline MapReading ReadingOf(const SceneMap& map, const Bytes& rom)
{
    return MapReading{rom, HexOffset(map.map), HexOffset(map.tiles), map.bitsPerPixel, map.size[0] == '6',
                      map.size[3] == '6', map.tile16};
}
