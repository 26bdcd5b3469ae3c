// One set bit of a tile and the one pixel it makes, in each built-in layout:
// the byte layouts both the decoders and the encoders must keep.
#pragma once
#include <cstdint>

#include "editor/formats/row_codecs.h"

using RowDecoder = void (*)(int32_t, int32_t, int32_t, const uint8_t*, uint8_t*);
using RowEncoder = void (*)(const uint8_t*, int32_t, uint8_t*);

struct RowLayoutCase {
    const char* what;
    RowDecoder decode;
    RowEncoder encode;
    int rowBytes;  // bytes of one tile row
    int rows;
    int byte;      // the tile byte that holds the bit
    uint8_t value; // its value
    int j, r;      // the pixel
    int index;     // its colour index
};

inline const RowLayoutCase ROW_LAYOUT_CASES[] = {
    {"1BPP pixel 0 is bit 7", UnpackRows1, PackRows1, 1, 8, 0, 0x80, 0, 0, 1},
    {"1BPP pixel 7 of row 3", UnpackRows1, PackRows1, 1, 8, 3, 0x01, 7, 3, 1},
    {"2BPP plane 0 first", UnpackRows2, PackRows2, 2, 8, 0, 0x80, 0, 0, 1},
    {"2BPP plane 1 second", UnpackRows2, PackRows2, 2, 8, 1, 0x80, 0, 0, 2},
    {"2BPP row 5 at 2r", UnpackRows2, PackRows2, 2, 8, 11, 0x04, 5, 5, 2},
    {"4BPP plane 2 at 2H (H 8)", UnpackRows4, PackRows4, 4, 8, 16, 0x80, 0, 0, 4},
    {"4BPP plane 3 at 2H + 1 (H 8)", UnpackRows4, PackRows4, 4, 8, 17, 0x80, 0, 0, 8},
    {"4BPP plane 2 at 2H (H 4)", UnpackRows4, PackRows4, 4, 4, 8, 0x80, 0, 0, 4},
    {"4BPP plane 3 at 2H + 1 (H 4)", UnpackRows4, PackRows4, 4, 4, 9, 0x80, 0, 0, 8},
    {"4BPP plane 1 of the last row (H 3)", UnpackRows4, PackRows4, 4, 3, 5, 0x10, 3, 2, 2},
    {"8BPP plane 0", UnpackRows8, PackRows8, 8, 8, 0, 0x80, 0, 0, 1},
    {"8BPP plane 3 at 2H + 1", UnpackRows8, PackRows8, 8, 8, 17, 0x80, 0, 0, 8},
    {"8BPP plane 4 at 4H", UnpackRows8, PackRows8, 8, 8, 32, 0x80, 0, 0, 16},
    {"8BPP plane 5 at 4H + 1", UnpackRows8, PackRows8, 8, 8, 33, 0x40, 1, 0, 32},
    {"8BPP plane 6 at 6H", UnpackRows8, PackRows8, 8, 8, 48, 0x80, 0, 0, 64},
    {"8BPP plane 7 of row 2 at 6H + 5", UnpackRows8, PackRows8, 8, 8, 53, 0x01, 7, 2, 128},
    {"8BPP plane 7 at 6H + 1 (H 16)", UnpackRows8, PackRows8, 8, 16, 97, 0x80, 0, 0, 128},
    {"MODE7 one byte a pixel", CopyRowsMode7, PackRowsMode7, 8, 8, 0, 0x80, 0, 0, 0x80},
    {"MODE7 row 2 at 8r", CopyRowsMode7, PackRowsMode7, 8, 8, 21, 0x2A, 5, 2, 0x2A},
};
