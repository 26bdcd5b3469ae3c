// What convert writes and where: the tiles, the map and the palette, each
// to a file of its own or into a ROM at an offset. Every place is checked
// before anything is written: no output over the picture, the ROM or
// another output, nothing past the ROM's end, no two that overlap in it.
// Files are replaced whole, as kelp's palette files are; the ROM is
// written as kelp's Save writes it.
//
// Implemented in kelptiles/maps/convert_outputs.cpp.
#pragma once
#include <cstdint>

#include "kelptiles/maps/picture_tiles.h"

struct ConvertOutput {
    const char* what;        // "tiles", "map", "palette"
    const char* fileOption;  // "--tiles"
    const char* romOption;   // "--tiles-at"
    const char* path = nullptr;
    bool inRom = false;
    int32_t at = 0;          // in the ROM file, copier header and all
};

enum ConvertOutputKind { CONVERT_TILES_OUTPUT, CONVERT_MAP_OUTPUT, CONVERT_PALETTE_OUTPUT };

struct ConvertJob {
    const char* picturePath = nullptr;
    const char* formatName = "4BPP";
    ConvertSettings settings;
    bool transparentGiven = false;
    uint32_t transparent = 0;  // 0xRRGGBB, when given
    const char* romPath = nullptr;
    ConvertOutput outputs[3] = {
        {"tiles", "--tiles", "--tiles-at"},
        {"map", "--map", "--map-at"},
        {"palette", "--palette", "--palette-at"},
    };
};

// That no output file is the picture, the ROM or another output: 0, or
// TILES_FAILED after saying which.
int CheckOutputNames(const ConvertJob& job);

// Writes every output and says what went where: 0, or TILES_FAILED after
// saying why (and which outputs were written before it).
int WriteConvertOutputs(ConvertJob* job, const ConvertedPicture& converted);
