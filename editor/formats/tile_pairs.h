// The page draw's fast path: two tiles side by side, eight rows at a time.
// Row r of the left tile and row r of the right tile are 16 neighbouring
// canvas bytes, so a row group becomes eight 16-byte canvas rows. Each
// decoder leaves the canvas exactly as the row decoders (editor/formats/row_codecs.h)
// do: outright stores for 1 and 8 planes and Mode 7, the unmasked shift-in
// for 2 and 4.
//
// All take `left` and `right`, the first bytes of the two tiles, `height`
// (a multiple of 8), `group` (rows 8 x group to 8 x group + 7) and `out`,
// the canvas byte of the left tile's first row of the group, rows
// CANVAS_STRIDE apart. They read only the tiles' own bytes.
//
// The comments follow the index bits (editor/formats/plane_vectors.h) through each
// decoder: r2 r1 r0 the row in the group, k the plane, j the pixel (0 on the
// left), j' = 7 - j its bit in a plane byte, T the tile (1 = right).
#pragma once
#include <cstdint>

#include "editor/editor_state.h"
#include "editor/formats/plane_vectors.h"

// The decoders' loops run a fixed few times over arrays of vectors: unrolled,
// the vectors stay in registers.
#define KELP_UNROLLED _Pragma("GCC unroll 8")

[[gnu::always_inline]] inline void DecodePair1(const uint8_t* left, const uint8_t* right, int32_t,
                                               int32_t group, uint8_t* out)
{
    // One byte a row: halves T, byte r2 r1 r0, bits j'. Interleaving the
    // halves makes byte r2 r1 r0 T.
    const Vector rows = LoadHalves(left + 8 * group, right + 8 * group);
    const Vector v = InterleaveLow8(rows, InterleaveHigh64(rows, rows));
    // Three splits move j'2, j'1, j'0 (inverted) into the byte number, low
    // end first: bytes become T j2 j1 j0, one canvas row; the splits' pairs
    // are r2, r1 and r0.
    Vector nibbles[2];
    SplitFieldsHighFirst<4>(v, nibbles[0], nibbles[1]);
    KELP_UNROLLED for (int r2 = 0; r2 < 2; ++r2) {
        Vector pairs[2];
        SplitFieldsHighFirst<2>(nibbles[r2], pairs[0], pairs[1]);
        KELP_UNROLLED for (int r1 = 0; r1 < 2; ++r1) {
            Vector bits[2];
            SplitFieldsHighFirst<1>(pairs[r1], bits[0], bits[1]);
            uint8_t* row = out + (4 * r2 + 2 * r1) * CANVAS_STRIDE;
            StoreVector(row, bits[0]);
            StoreVector(row + CANVAS_STRIDE, bits[1]);
        }
    }
}

[[gnu::always_inline]] inline void DecodePair2(const uint8_t* left, const uint8_t* right, int32_t,
                                               int32_t group, uint8_t* out)
{
    // Planes 0 and 1 alternate: byte r2 r1 r0 k0 of each tile. Splitting
    // even and odd bytes gives vectors k0, halves T, bytes r2 r1 r0.
    const Vector a = LoadVector(left + 16 * group), b = LoadVector(right + 16 * group);
    Vector even = EvenBytes(a, b), odd = OddBytes(a, b);
    ExchangeBits<0>(even, odd);          // bit k0; vector j'0
    ExchangeBitsInverted<1>(even, odd);  // bit 1 j0; vector j1 inverted
    ExchangeBits<2>(even, odd);          // bit 2 j1; vector j'2
    // Byte rotation (inverting): bytes r1 r0 j2, halves r2, vectors T; then
    // by words: bytes r0 T j2, halves r1, vectors r2.
    const Vector low = InterleaveLow8(odd, even), high = InterleaveHigh8(odd, even);
    const Vector byRow[2] = {InterleaveLow16(low, high), InterleaveHigh16(low, high)};
    // Each byte holds four pixels of two bits: two splits make bytes
    // T j2 j1 j0, one canvas row; their pairs are r1 and r0.
    KELP_UNROLLED for (int r2 = 0; r2 < 2; ++r2) {
        Vector nibbles[2];
        SplitFieldsLowFirst<4>(byRow[r2], nibbles[0], nibbles[1]);
        KELP_UNROLLED for (int r1 = 0; r1 < 2; ++r1) {
            Vector pixels[2];
            SplitFieldsLowFirst<2>(nibbles[r1], pixels[0], pixels[1]);
            uint8_t* row = out + (4 * r2 + 2 * r1) * CANVAS_STRIDE;
            ShiftIntoCanvas<2>(row, pixels[0]);
            ShiftIntoCanvas<2>(row + CANVAS_STRIDE, pixels[1]);
        }
    }
}

[[gnu::always_inline]] inline void DecodePair4(const uint8_t* left, const uint8_t* right,
                                               int32_t height, int32_t group, uint8_t* out)
{
    // x[2 k0 + k1]: planes 2 k1 + k0 of both tiles, halves T, bytes r2 r1 r0.
    Vector x[4];
    KELP_UNROLLED for (int pair = 0; pair < 2; ++pair) {
        const int32_t at = 2 * height * pair + 16 * group;
        const Vector a = LoadVector(left + at), b = LoadVector(right + at);
        x[pair] = EvenBytes(a, b);
        x[2 + pair] = OddBytes(a, b);
    }
    ExchangeBits<1>(x[0], x[1]);  // bit 1 k1; vector bit 0 j'1
    ExchangeBits<1>(x[2], x[3]);
    ExchangeBits<0>(x[0], x[2]);  // bit 0 k0; vector bit 1 j'0
    ExchangeBits<0>(x[1], x[3]);
    ExchangeBitsInverted<2>(x[0], x[2]);  // bit 2 j0; vector bit 1 j2
    ExchangeBitsInverted<2>(x[1], x[3]);
    // Rotations: bytes by vector bit 1, bytes by vector bit 0 (inverting),
    // dwords by vector bit 1. Bytes become r0 T j2 j1 (halves r0), vector
    // bits 1 and 0 r1 and r2.
    Vector y[4];
    KELP_UNROLLED for (int i = 0; i < 2; ++i) {
        y[i] = InterleaveLow8(x[i], x[i + 2]);
        y[i + 2] = InterleaveHigh8(x[i], x[i + 2]);
    }
    KELP_UNROLLED for (int i = 0; i < 4; i += 2) {
        x[i] = InterleaveLow8(y[i + 1], y[i]);
        x[i + 1] = InterleaveHigh8(y[i + 1], y[i]);
    }
    KELP_UNROLLED for (int i = 0; i < 2; ++i) {
        y[i] = InterleaveLow32(x[i], x[i + 2]);
        y[i + 2] = InterleaveHigh32(x[i], x[i + 2]);
    }
    // Each byte holds two pixels of four bits: the split makes bytes
    // T j2 j1 j0, one canvas row; its pair is r0.
    KELP_UNROLLED for (int i = 0; i < 4; ++i) {
        Vector pixels[2];
        SplitFieldsLowFirst<4>(y[i], pixels[0], pixels[1]);
        uint8_t* row = out + (4 * (i & 1) + 2 * (i >> 1)) * CANVAS_STRIDE;
        ShiftIntoCanvas<4>(row, pixels[0]);
        ShiftIntoCanvas<4>(row + CANVAS_STRIDE, pixels[1]);
    }
}

[[gnu::always_inline]] inline void DecodePair8(const uint8_t* left, const uint8_t* right,
                                               int32_t height, int32_t group, uint8_t* out)
{
    // x[4 k0 + 2 k2 + k1]: planes of both tiles, halves T, bytes r2 r1 r0.
    Vector x[8];
    KELP_UNROLLED for (int pair = 0; pair < 4; ++pair) {
        const int32_t at = 2 * height * pair + 16 * group;
        const Vector a = LoadVector(left + at), b = LoadVector(right + at);
        x[pair] = EvenBytes(a, b);
        x[4 + pair] = OddBytes(a, b);
    }
    KELP_UNROLLED for (int i : {0, 1, 4, 5})
        ExchangeBits<2>(x[i], x[i + 2]);  // bit 2 k2; vector bit 1 j'2
    KELP_UNROLLED for (int i : {0, 2, 4, 6})
        ExchangeBits<1>(x[i], x[i + 1]);  // bit 1 k1; vector bit 0 j'1
    KELP_UNROLLED for (int i = 0; i < 4; ++i)
        ExchangeBits<0>(x[i], x[i + 4]);  // bit 0 k0; vector bit 2 j'0
    // Rotations, inverting the pixel bits: bytes by vector bit 2, words by
    // bit 0, dwords by bit 1; then halves by bit 2. Bytes become T j2 j1 j0,
    // one canvas row; vector bits 2, 1, 0 are r0, r1, r2.
    Vector y[8];
    KELP_UNROLLED for (int i = 0; i < 4; ++i) {
        y[i] = InterleaveLow8(x[i + 4], x[i]);
        y[i + 4] = InterleaveHigh8(x[i + 4], x[i]);
    }
    KELP_UNROLLED for (int i : {0, 2, 4, 6}) {
        x[i] = InterleaveLow16(y[i + 1], y[i]);
        x[i + 1] = InterleaveHigh16(y[i + 1], y[i]);
    }
    KELP_UNROLLED for (int i : {0, 1, 4, 5}) {
        y[i] = InterleaveLow32(x[i + 2], x[i]);
        y[i + 2] = InterleaveHigh32(x[i + 2], x[i]);
    }
    KELP_UNROLLED for (int i = 0; i < 4; ++i) {
        x[i] = InterleaveLow64(y[i], y[i + 4]);
        x[i + 4] = InterleaveHigh64(y[i], y[i + 4]);
    }
    KELP_UNROLLED for (int i = 0; i < 8; ++i) {
        const int row = (i & 1) << 2 | (i & 2) | (i >> 2);
        StoreVector(out + row * CANVAS_STRIDE, x[i]);
    }
}

[[gnu::always_inline]] inline void DecodePairMode7(const uint8_t* left, const uint8_t* right,
                                                   int32_t, int32_t group, uint8_t* out)
{
    KELP_UNROLLED for (int r = 0; r < 8; ++r) {
        const int32_t at = 64 * group + 8 * r;
        StoreVector(out + r * CANVAS_STRIDE, LoadHalves(left + at, right + at));
    }
}
