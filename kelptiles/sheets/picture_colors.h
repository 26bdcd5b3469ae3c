// The colour indexes of an imported picture: an indexed PNG's own indexes,
// or for an RGB picture the first palette entry of exactly each pixel's
// colour, in the palette a PNG written now gets (the one on the display).
//
// Implemented in kelptiles/sheets/picture_colors.cpp.
#pragma once
#include <cstdint>

#include "platform/host/png_reader.h"

// `*indexes` points at the picture's indexes, one byte a pixel, rows
// without gaps: into `pixels` itself when the picture is indexed, else into
// a block of its own, which `*owned` then holds for the caller to free with
// FreeMemory. 0, or TILES_FAILED after naming the first pixel (in reading
// order) whose colour is in no palette entry, or saying memory ran out.
int PictureIndexes(const char* path, const PngPixels& pixels, const uint8_t** indexes, uint8_t** owned);
