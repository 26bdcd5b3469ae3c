// Which palette entry each colour of an RGB picture is, by the rule
// kelptiles' import and the editor's paste from the clipboard share: the
// first entry whose colour, in the palette a PNG written now gets (the one
// on the display, platform/host/headless/display_png.h), is exactly the
// pixel's. A 16-bit sample counts only where an 8-bit one gives it (v x 257).
//
// Implemented in editor/editing/picture_indexes.cpp.
#pragma once
#include <array>
#include <cstdint>

#include "platform/host/png_reader.h"

// Where the first pixel, in reading order, of a colour no entry shows is.
struct PictureColorMiss {
    int32_t x = 0, y = 0;
};

// The index of each pixel of the RGB `pixels` into `indexes` (width x
// height bytes, rows without gaps). False at the first pixel whose colour
// no entry shows, with its place in `miss`.
bool IndexesOfPictureColors(const PngPixels& pixels, uint8_t* indexes, PictureColorMiss* miss);

// The colour of the pixel at `miss` as the file holds it, for a message:
// "#RRGGBB", or "#RRRRGGGGBBBB" for a 16-bit picture.
std::array<char, 16> PictureColorText(const PngPixels& pixels, const PictureColorMiss& miss);
