// The transposes at the heart of the vector paths' tile decoders: a block
// of planar tiles of 2, 4 or 8 bits a pixel, a pair in each 16-byte lane
// (editor/formats/plane_vectors.h), turned into its eight rows of pixels.
// The page draw (editor/formats/tile_pairs.h) loads the tiles from a page
// and stores the rows on its canvas; the scene renderer loads tiles from
// wherever a map names them and keys the rows before it stores them.
//
// Each takes the block's plane bytes as vectors, the left tiles' first:
// lane l of x[i] holds plane pair i (planes 2i and 2i + 1, rows interleaved
// as the formats keep them, 16 bytes) of lane l's left tile, and the right
// tiles' follow. It gives rows[r]: row r of the left tile and row r of the
// right tile, 16 bytes a lane, one byte a pixel, the leftmost first.
//
// The comments follow the index bits through each transpose, within one
// lane (the lane is the pair, and no step moves it): r2 r1 r0 the row, k
// the plane, j the pixel (0 on the left), j' = 7 - j its bit in a plane
// byte, T the tile of the pair (1 = right).
#pragma once
#include "editor/formats/plane_vectors.h"

// The transposes' loops run a fixed few times over arrays of vectors:
// unrolled, the vectors stay in registers. SORTED: with AVX2, each lane of
// x already has its even bytes before its odd ones (ExchangeByteBit).
#define KELP_UNROLLED _Pragma("GCC unroll 8")

// x[T]: the tiles' planes 0 and 1.
template <typename L, bool SORTED = false>
[[gnu::always_inline]] inline void PairRows2(typename L::Vector x[2], typename L::Vector rows[8])
{
    // Planes 0 and 1 alternate: halves r2, bytes r1 r0 k0 of each tile, the
    // vectors T. Exchanging k0 with T gives vectors k0, bytes r1 r0 T.
    ExchangeByteBit<L, SORTED>(x[0], x[1]);  // byte bit 0 T; vector k0
    ExchangeBits<L, 0>(x[0], x[1]);  // bit 0 k0; vector j'0
    // Each byte holds four pixels of two bits: two splits (inverting) bring
    // j2 and j1 into the byte number, their pairs r2 and r1; a byte rotation
    // (inverting) brings j0, its pair r0. Bytes become T j2 j1 j0, one row.
    typename L::Vector nibbles[2][2];  // [j'0][r2]
    KELP_UNROLLED for (int i = 0; i < 2; ++i)
        SplitFieldsHighFirst<L, 4>(x[i], nibbles[i][0], nibbles[i][1]);
    KELP_UNROLLED for (int r2 = 0; r2 < 2; ++r2) {
        typename L::Vector pairs[2][2];  // [j'0][r1]
        KELP_UNROLLED for (int i = 0; i < 2; ++i)
            SplitFieldsHighFirst<L, 2>(nibbles[i][r2], pairs[i][0], pairs[i][1]);
        KELP_UNROLLED for (int r1 = 0; r1 < 2; ++r1) {
            rows[4 * r2 + 2 * r1] = L::InterleaveLow8(pairs[1][r1], pairs[0][r1]);
            rows[4 * r2 + 2 * r1 + 1] = L::InterleaveHigh8(pairs[1][r1], pairs[0][r1]);
        }
    }
}

// x[2 T + k1]: the tiles' planes 2 k1 and 2 k1 + 1.
template <typename L, bool SORTED = false>
[[gnu::always_inline]] inline void PairRows4(typename L::Vector x[4], typename L::Vector rows[8])
{
    // Exchanging k0 with T (as in PairRows2) makes x[2 k0 + k1] planes
    // 2 k1 + k0 of both tiles, halves r2, bytes r1 r0 T.
    KELP_UNROLLED for (int pair = 0; pair < 2; ++pair)
        ExchangeByteBit<L, SORTED>(x[pair], x[2 + pair]);
    ExchangeBits<L, 1>(x[0], x[1]);  // bit 1 k1; vector bit 0 j'1
    ExchangeBits<L, 1>(x[2], x[3]);
    ExchangeBits<L, 0>(x[0], x[2]);  // bit 0 k0; vector bit 1 j'0
    ExchangeBits<L, 0>(x[1], x[3]);
    // Byte rotations (inverting) by vector bits 0 and 1: bytes r0 T j1 j0,
    // their pairs r2 and r1. Each byte then holds two pixels of four bits,
    // j'2 telling them apart: the split (inverting) by dwords makes bytes
    // T j2 j1 j0, one row; its pair is r0.
    typename L::Vector byJ1[2][2];  // [j'0][r2]
    KELP_UNROLLED for (int i = 0; i < 2; ++i) {
        byJ1[i][0] = L::InterleaveLow8(x[2 * i + 1], x[2 * i]);
        byJ1[i][1] = L::InterleaveHigh8(x[2 * i + 1], x[2 * i]);
    }
    KELP_UNROLLED for (int r2 = 0; r2 < 2; ++r2) {
        const typename L::Vector byJ0[2] = {L::InterleaveLow8(byJ1[1][r2], byJ1[0][r2]),
                                            L::InterleaveHigh8(byJ1[1][r2], byJ1[0][r2])};
        KELP_UNROLLED for (int r1 = 0; r1 < 2; ++r1)
            SplitFieldsHighFirst<L, 4, 32>(byJ0[r1], rows[4 * r2 + 2 * r1], rows[4 * r2 + 2 * r1 + 1]);
    }
}

// x[4 T + k]: the tiles' planes 2 k and 2 k + 1.
template <typename L, bool SORTED = false>
[[gnu::always_inline]] inline void PairRows8(typename L::Vector x[8], typename L::Vector rows[8])
{
    // Exchanging k0 with T (as in PairRows2) makes x[4 k0 + 2 k2 + k1]
    // planes of both tiles, halves r2, bytes r1 r0 T.
    KELP_UNROLLED for (int pair = 0; pair < 4; ++pair)
        ExchangeByteBit<L, SORTED>(x[pair], x[4 + pair]);
    KELP_UNROLLED for (int i : {0, 1, 4, 5})
        ExchangeBits<L, 2>(x[i], x[i + 2]);  // bit 2 k2; vector bit 1 j'2
    KELP_UNROLLED for (int i : {0, 2, 4, 6})
        ExchangeBits<L, 1>(x[i], x[i + 1]);  // bit 1 k1; vector bit 0 j'1
    KELP_UNROLLED for (int i = 0; i < 4; ++i)
        ExchangeBits<L, 0>(x[i], x[i + 4]);  // bit 0 k0; vector bit 2 j'0
    // Three byte rotations, inverting the pixel bits, by vector bits 1, 0
    // and 2: bytes become T j2 j1 j0, one row; vector bits 2, 1, 0 are r0,
    // r2, r1.
    typename L::Vector y[8];
    KELP_UNROLLED for (int i : {0, 1, 4, 5}) {
        y[i] = L::InterleaveLow8(x[i + 2], x[i]);
        y[i + 2] = L::InterleaveHigh8(x[i + 2], x[i]);
    }
    KELP_UNROLLED for (int i : {0, 2, 4, 6}) {
        x[i] = L::InterleaveLow8(y[i + 1], y[i]);
        x[i + 1] = L::InterleaveHigh8(y[i + 1], y[i]);
    }
    KELP_UNROLLED for (int i = 0; i < 4; ++i) {
        y[i] = L::InterleaveLow8(x[i + 4], x[i]);
        y[i + 4] = L::InterleaveHigh8(x[i + 4], x[i]);
    }
    KELP_UNROLLED for (int i = 0; i < 8; ++i)
        rows[(i & 2) << 1 | (i & 1) << 1 | (i >> 2)] = y[i];
}
