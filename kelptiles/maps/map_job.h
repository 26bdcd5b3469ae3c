// What map export and import are asked to do, read from the command line
// before anything is opened: the ROM, the picture, where the map and its
// tiles are and how the map is laid out, the palette it is shown in.
//
// Implemented in kelptiles/maps/map_command.cpp; the two commands in
// kelptiles/maps/map_export.cpp and map_import.cpp.
#pragma once
#include <cstdint>

#include "editor/maps/rom_map.h"

struct MapJob {
    bool import = false;
    const char* romPath = nullptr;
    const char* pngPath = nullptr;
    // In the file, copier header and all; a SNES address becomes one once
    // the session has read the ROM's header.
    int32_t mapAt = 0;
    int32_t tilesAt = 0;
    int bitsPerPixel = 4;
    const char* formatName = "4BPP";
    bool wide = false, tall = false;
    bool bigTiles = false;
    const char* palette = nullptr;  // null: the palette kelp starts with
    int32_t rotation = 0;
    bool dryRun = false;
};

// The job's map in the ROM the session loaded (RomData).
RomMap MapOfJob(const MapJob& job);

// Once the session is up: 0, or TILES_FAILED after saying why.
int ExportMap(const MapJob& job);
int ImportMap(const MapJob& job);
