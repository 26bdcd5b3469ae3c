// An independent reading of the built-in tile layouts, pixel by pixel, to
// check the codecs and the handlers against.
#pragma once
#include <cstdint>

// Bits per pixel (and bytes of a tile row) of built-in slots 1-5.
constexpr int BUILTIN_BITS[6] = {0, 1, 2, 4, 8, 8};
constexpr int BUILTIN_MAX_COLOR[6] = {0, 1, 3, 15, 255, 255};
constexpr int MODE7_SLOT = 5;

// The colour index of pixel (j, r) of a tile of `height` rows starting at
// `tile`, in the format of built-in `slot`: planes k and k + 1 (k even) of row
// r are the bytes at k x height + 2r and k x height + 2r + 1 of the tile,
// pixel 0 in bit 7; Mode 7 holds one byte a pixel.
inline int ReferencePixel(int slot, const uint8_t* tile, int height, int j, int r)
{
    if (slot == MODE7_SLOT)
        return tile[8 * r + j];
    if (slot == 1)
        return tile[r] >> (7 - j) & 1;
    int value = 0;
    for (int k = 0; k < BUILTIN_BITS[slot]; ++k) {
        const int byte = (k / 2) * 2 * height + 2 * r + k % 2;
        value |= (tile[byte] >> (7 - j) & 1) << k;
    }
    return value;
}
