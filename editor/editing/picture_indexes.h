// The colour indexes of a picture's pixels, a row at a time, by the rule
// kelptiles' import and the editor's paste from the desktop's clipboard
// share.
//
// An indexed picture whose palette is exactly the one export writes (the
// display's 256 colours, widened as a picture's palette is) gives its
// indexes as they stand. Any other picture's colours are looked up in that
// palette, the first entry of a colour counting: the RGB picture's pixel by
// pixel, an indexed one's through its own palette (a paint program that
// sorts the palette anew then changes nothing). A colour counts as an
// entry's when it is one of the common widenings of the entry's six bits a
// component, tried in this order: the top bits repeated (63 gives 255: the
// picture's palette, kelp's GIMP and JASC palettes), the six bits times 4
// (63 gives 252: the design's palette files), a SNES colour word's five bits
// (the six bits halved) times 8 or with their top bits repeated (31 gives
// 248 or 255). A 16-bit sample counts only where an 8-bit one gives it
// (v x 257).
//
// Implemented in editor/editing/picture_indexes.cpp.
#pragma once
#include <array>
#include <cstdint>
#include <unordered_map>

#include "platform/host/png_reader.h"

struct PictureColors {
    bool takesIndexes = false;  // an indexed picture in export's palette
    // An indexed picture in another palette: each of its entries' colour
    // index, -1 for a colour the palette does not hold.
    int16_t entryIndexes[256] = {};
    // Every colour the palette's entries give, to the first entry that
    // gives it (0xRRGGBB).
    std::unordered_map<uint32_t, uint8_t> firstEntries;
};

// Works out how `layout`'s pixels become colour indexes, against the
// palette on the display.
void ChoosePictureColors(const PngLayout& layout, PictureColors* colors);

// The first pixel of a row whose colour the palette does not give: its x,
// and either the entry of the picture's palette it names past that
// palette's end (`entry`), or (`entry` -1) its colour as the file holds it,
// "#RRGGBB" or "#RRRRGGGGBBBB" for a 16-bit picture.
struct PictureColorMiss {
    int32_t x = 0;
    int entry = -1;
    std::array<char, 16> color{};
};

// A row of the picture (RowBytes() bytes of `layout`) as colour indexes,
// one a pixel, into `indexes`. False at the row's first pixel whose colour
// the palette does not hold, told in `miss`.
bool RowPictureIndexes(const PngLayout& layout, const PictureColors& colors, const uint8_t* row, uint8_t* indexes,
                       PictureColorMiss* miss);

// How the colours were taken, for kelptiles' --dry-run.
const char* PictureColorsWay(const PngLayout& layout, const PictureColors& colors);
