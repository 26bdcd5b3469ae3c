// The built-in formats' codecs, one tile at a time.
//
// A tile is 8 pixels wide and `rows` (1-16) high. A plane byte holds one bit
// of each of the 8 pixels of a row, pixel 0 in bit 7; plane k gives bit k of
// the colour index. With T the tile's first byte and H its height:
//   1BPP   plane 0 of row r at T + r
//   2BPP   planes 0, 1 at T + 2r, T + 2r + 1
//   4BPP   planes 0, 1 as 2BPP; planes 2, 3 at T + 2H + 2r, T + 2H + 2r + 1
//   8BPP   as 4BPP, then planes 4, 5 at T + 4H + 2r (+1), 6, 7 at T + 6H + 2r (+1)
//   MODE7  one byte a pixel, row r at T + 8r
// Decoders: UnpackRows*, CopyRowsMode7 (editor/formats/row_decoders.cpp); encoders:
// PackRows* (editor/formats/row_encoders.cpp).
#pragma once
#include <cstdint>

// Decoders: put the tile starting at `src` on `canvas`, a one-byte-a-pixel
// area with rows CANVAS_STRIDE bytes apart, at (x, y). They read exactly the
// tile's bytes (rows times 1, 2, 4, 8 or 8).
//
// What each does to the canvas byte under a pixel: the 1- and 8-plane
// decoders and the Mode 7 copy store the index outright; the 2- and 4-plane
// decoders shift the old byte left by their plane count and bring the index
// in at the bottom, unmasked (so they give the index itself only on a
// cleared canvas, which is what their callers decode into).
void UnpackRows1(int32_t x, int32_t y, int32_t rows, const uint8_t* src, uint8_t* canvas);
void UnpackRows2(int32_t x, int32_t y, int32_t rows, const uint8_t* src, uint8_t* canvas);
void UnpackRows4(int32_t x, int32_t y, int32_t rows, const uint8_t* src, uint8_t* canvas);
void UnpackRows8(int32_t x, int32_t y, int32_t rows, const uint8_t* src, uint8_t* canvas);
void CopyRowsMode7(int32_t x, int32_t y, int32_t rows, const uint8_t* src, uint8_t* canvas);

// Encoders: write the top-left 8 x `rows` pixels of `tile` (EDIT_TILE_STRIDE
// bytes a row) as the tile starting at `dst`, every byte of it. The plane
// encoders take exactly the bits of the planes they write, so a larger value
// keeps its low bits; the 1-plane encoder ORs the values shifted into place as
// they stand, cut to 8 bits (bit 0 of each pixel when the values are 0 or 1).
void PackRows1(const uint8_t* tile, int32_t rows, uint8_t* dst);
void PackRows2(const uint8_t* tile, int32_t rows, uint8_t* dst);
void PackRows4(const uint8_t* tile, int32_t rows, uint8_t* dst);
void PackRows8(const uint8_t* tile, int32_t rows, uint8_t* dst);
void PackRowsMode7(const uint8_t* tile, int32_t rows, uint8_t* dst);
