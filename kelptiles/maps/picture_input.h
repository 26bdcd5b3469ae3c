// A picture as convert reads it: red, green and blue (an indexed picture's
// pixels through its own palette), each pixel made a SNES colour word, its
// size whole 8 x 8 cells and no more than a map of 64 x 64 entries holds.
//
// Implemented in kelptiles/maps/picture_input.cpp.
#pragma once
#include <cstdint>
#include <vector>

#include "kelptiles/maps/picture_tiles.h"
#include "platform/host/png_reader.h"

// Whether a picture of this size can be converted; `why` (at least 128
// bytes) says what is wrong when not.
bool PictureSizeFits(int32_t width, int32_t height, char* why, size_t whySize);

// The pixels (red, green and blue, as PngReadHooks' `colors` reads every
// picture) as SNES colour words into `colors`, and `picture` over them.
void ColorsOfPixels(const PngPixels& pixels, std::vector<uint16_t>* colors, ColorPicture* picture);

// The top-left pixel's colour, 0xRRGGBB: the transparent colour unless one
// is named.
uint32_t TopLeftColor(const PngPixels& pixels);
