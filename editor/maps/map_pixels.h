// A map drawn as the console draws its background: each pixel the colour
// index it shows (the entry's palette row added to the tile's colour), or 0
// where the tile's colour is 0 (the backdrop shows there) and where nothing
// is (an entry or a tile past the ROM's end). One drawer for kelp's map view
// and kelptiles' map export: the scene renderer's background unit.
//
// Implemented in editor/maps/map_pixels.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

#include "editor/maps/rom_map.h"

// The `width` x `height` pixels of the map from its pixel (left, top) on
// (past its right and bottom edges it starts again, as on the console),
// into `pixels`, rows `pitch` bytes apart.
void DrawMapPixels(const RomMap& map, uint32_t left, uint32_t top, int width, int height, uint8_t* pixels,
                   size_t pitch);
