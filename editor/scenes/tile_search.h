// Finding where in a ROM the bytes of a tile the scene shows came from: the
// tile as VRAM holds it (planar, 2, 4 or 8 bits a pixel, or mode 7's 64
// pixel bytes, which kelp's MODE7 reads one after another) looked for at
// every offset of the file.
//
// Best first: a place whose neighbours agree too (the tiles before and
// after it in VRAM found before and after it in the ROM: the block the game
// copied) ranks above a lone match, then a place on a whole tile's step
// from the file's start, then the earlier place. Only the best are kept;
// all are counted.
//
// Implemented in editor/scenes/tile_search.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

#include "editor/scenes/renderer/scene_render.h"

constexpr int TILE_PLACES_KEPT = 64;
// How many tiles on each side are compared to rank a place, and how many
// places are ranked so (a tile found more often is blank or nearly: past
// these the places are counted and ranked by their offsets alone, so that a
// ROM of one byte again and again takes no longer than any other).
constexpr int TILE_NEIGHBOURS = 256;
constexpr uint64_t TILE_PLACES_RANKED = 4096;

struct TilePlace {
    uint32_t offset;  // in the file, copier header and all
    int agreeing;     // neighbouring tiles that agree, 0 .. 2 x TILE_NEIGHBOURS
};

struct TileSearch {
    int formatSlot;  // kelp's format for the tile: 2BPP, 4BPP, 8BPP or MODE7
    uint64_t found;  // places in all
    int kept;        // the best of them, in `places`, best first
    TilePlace places[TILE_PLACES_KEPT];
};

// The bytes of `tile` as kelp's format reads them (at most 64): their
// count. `bytes` holds 64.
int SceneTileBytes(const SceneState& scene, const SceneTile& tile, uint8_t bytes[64]);

// kelp's format slot for the tile (FormatTable's index).
int SceneTileFormatSlot(const SceneTile& tile);

// Every place of `rom` (`romSize` bytes) that holds the tile's bytes.
void FindSceneTile(const SceneState& scene, const SceneTile& tile, const uint8_t* rom, size_t romSize,
                   TileSearch* search);
