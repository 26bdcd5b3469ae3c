// The page draw's vector paths: tiles side by side, eight rows at a time, a
// pair of tiles in each 16-byte lane (editor/formats/plane_vectors.h). Row r of
// the left tile and row r of the right tile are 16 neighbouring canvas bytes,
// and the next pair's follow them, so a row group becomes eight canvas rows
// of one vector each. Each decoder leaves the canvas exactly as the row
// decoders (editor/formats/row_codecs.h) do: outright stores for 1 and 8
// planes and Mode 7, the unmasked shift-in for 2 and 4.
//
// All take `left` and `right`, the first bytes of the first lane's two
// tiles, `laneStep`, the bytes from one lane's tiles to the next lane's,
// `height` (a multiple of 8), `group` (rows 8 x group to 8 x group + 7) and
// `out`, the canvas byte of the first tile's first row of the group, rows
// CANVAS_STRIDE apart. They read only the tiles' own bytes.
//
// The comments follow the index bits through each decoder, within one lane
// (the lane is the pair, and no step moves it): r2 r1 r0 the row in the
// group, k the plane, j the pixel (0 on the left), j' = 7 - j its bit in a
// plane byte, T the tile of the pair (1 = right).
#pragma once
#include <cstddef>
#include <cstdint>

#include "editor/editor_state.h"
#include "editor/formats/page_decoders.h"
#include "editor/formats/plane_vectors.h"

// The decoders' loops run a fixed few times over arrays of vectors: unrolled,
// the vectors stay in registers.
#define KELP_UNROLLED _Pragma("GCC unroll 8")

template <typename L>
[[gnu::always_inline]] inline void DecodePair1(const uint8_t* left, const uint8_t* right, ptrdiff_t laneStep,
                                               int32_t, int32_t group, uint8_t* out)
{
    // One byte a row: halves T, byte r2 r1 r0, bits j'. Interleaving the
    // halves makes byte r2 r1 r0 T.
    const typename L::Vector rows = L::LoadHalves(left + 8 * group, right + 8 * group, laneStep);
    const typename L::Vector v = L::InterleaveLow8(rows, L::InterleaveHigh64(rows, rows));
    // Three splits move j'2, j'1, j'0 (inverted) into the byte number, low
    // end first: bytes become T j2 j1 j0, one canvas row; the splits' pairs
    // are r2, r1 and r0.
    typename L::Vector nibbles[2];
    SplitFieldsHighFirst<L, 4>(v, nibbles[0], nibbles[1]);
    KELP_UNROLLED for (int r2 = 0; r2 < 2; ++r2) {
        typename L::Vector pairs[2];
        SplitFieldsHighFirst<L, 2>(nibbles[r2], pairs[0], pairs[1]);
        KELP_UNROLLED for (int r1 = 0; r1 < 2; ++r1) {
            typename L::Vector bits[2];
            SplitFieldsHighFirst<L, 1>(pairs[r1], bits[0], bits[1]);
            uint8_t* row = out + (4 * r2 + 2 * r1) * CANVAS_STRIDE;
            L::Store(row, bits[0]);
            L::Store(row + CANVAS_STRIDE, bits[1]);
        }
    }
}

template <typename L>
[[gnu::always_inline]] inline void DecodePair2(const uint8_t* left, const uint8_t* right, ptrdiff_t laneStep,
                                               int32_t, int32_t group, uint8_t* out)
{
    // Planes 0 and 1 alternate: halves r2, bytes r1 r0 k0 of each tile, the
    // vectors T. Exchanging k0 with T gives vectors k0, bytes r1 r0 T.
    typename L::Vector x[2] = {L::LoadLanes(left + 16 * group, laneStep),
                               L::LoadLanes(right + 16 * group, laneStep)};
    ExchangeByteBit<L>(x[0], x[1]);    // byte bit 0 T; vector k0
    ExchangeBits<L, 0>(x[0], x[1]);    // bit 0 k0; vector j'0
    // Each byte holds four pixels of two bits: two splits (inverting) bring
    // j2 and j1 into the byte number, their pairs r2 and r1; a byte rotation
    // (inverting) brings j0, its pair r0. Bytes become T j2 j1 j0, one
    // canvas row.
    typename L::Vector nibbles[2][2];  // [j'0][r2]
    KELP_UNROLLED for (int i = 0; i < 2; ++i)
        SplitFieldsHighFirst<L, 4>(x[i], nibbles[i][0], nibbles[i][1]);
    KELP_UNROLLED for (int r2 = 0; r2 < 2; ++r2) {
        typename L::Vector pairs[2][2];  // [j'0][r1]
        KELP_UNROLLED for (int i = 0; i < 2; ++i)
            SplitFieldsHighFirst<L, 2>(nibbles[i][r2], pairs[i][0], pairs[i][1]);
        KELP_UNROLLED for (int r1 = 0; r1 < 2; ++r1) {
            uint8_t* row = out + (4 * r2 + 2 * r1) * CANVAS_STRIDE;
            ShiftIntoCanvas<L, 2>(row, L::InterleaveLow8(pairs[1][r1], pairs[0][r1]));
            ShiftIntoCanvas<L, 2>(row + CANVAS_STRIDE, L::InterleaveHigh8(pairs[1][r1], pairs[0][r1]));
        }
    }
}

template <typename L>
[[gnu::always_inline]] inline void DecodePair4(const uint8_t* left, const uint8_t* right, ptrdiff_t laneStep,
                                               int32_t height, int32_t group, uint8_t* out)
{
    // x[2 k0 + k1]: planes 2 k1 + k0 of both tiles, halves r2, bytes r1 r0 T
    // (k0 exchanged with T, as in 2BPP).
    typename L::Vector x[4];
    KELP_UNROLLED for (int pair = 0; pair < 2; ++pair) {
        const int32_t at = 2 * height * pair + 16 * group;
        x[pair] = L::LoadLanes(left + at, laneStep);
        x[2 + pair] = L::LoadLanes(right + at, laneStep);
        ExchangeByteBit<L>(x[pair], x[2 + pair]);
    }
    ExchangeBits<L, 1>(x[0], x[1]);  // bit 1 k1; vector bit 0 j'1
    ExchangeBits<L, 1>(x[2], x[3]);
    ExchangeBits<L, 0>(x[0], x[2]);  // bit 0 k0; vector bit 1 j'0
    ExchangeBits<L, 0>(x[1], x[3]);
    // Byte rotations (inverting) by vector bits 0 and 1: bytes r0 T j1 j0,
    // their pairs r2 and r1. Each byte then holds two pixels of four bits,
    // j'2 telling them apart: the split (inverting) by dwords makes bytes
    // T j2 j1 j0, one canvas row; its pair is r0.
    typename L::Vector byJ1[2][2];  // [j'0][r2]
    KELP_UNROLLED for (int i = 0; i < 2; ++i) {
        byJ1[i][0] = L::InterleaveLow8(x[2 * i + 1], x[2 * i]);
        byJ1[i][1] = L::InterleaveHigh8(x[2 * i + 1], x[2 * i]);
    }
    KELP_UNROLLED for (int r2 = 0; r2 < 2; ++r2) {
        const typename L::Vector byJ0[2] = {L::InterleaveLow8(byJ1[1][r2], byJ1[0][r2]),
                                            L::InterleaveHigh8(byJ1[1][r2], byJ1[0][r2])};
        KELP_UNROLLED for (int r1 = 0; r1 < 2; ++r1) {
            typename L::Vector pixels[2];
            SplitFieldsHighFirst<L, 4, 32>(byJ0[r1], pixels[0], pixels[1]);
            uint8_t* row = out + (4 * r2 + 2 * r1) * CANVAS_STRIDE;
            ShiftIntoCanvas<L, 4>(row, pixels[0]);
            ShiftIntoCanvas<L, 4>(row + CANVAS_STRIDE, pixels[1]);
        }
    }
}

template <typename L>
[[gnu::always_inline]] inline void DecodePair8(const uint8_t* left, const uint8_t* right, ptrdiff_t laneStep,
                                               int32_t height, int32_t group, uint8_t* out)
{
    // x[4 k0 + 2 k2 + k1]: planes of both tiles, halves r2, bytes r1 r0 T
    // (k0 exchanged with T, as in 2BPP).
    typename L::Vector x[8];
    KELP_UNROLLED for (int pair = 0; pair < 4; ++pair) {
        const int32_t at = 2 * height * pair + 16 * group;
        x[pair] = L::LoadLanes(left + at, laneStep);
        x[4 + pair] = L::LoadLanes(right + at, laneStep);
        ExchangeByteBit<L>(x[pair], x[4 + pair]);
    }
    KELP_UNROLLED for (int i : {0, 1, 4, 5})
        ExchangeBits<L, 2>(x[i], x[i + 2]);  // bit 2 k2; vector bit 1 j'2
    KELP_UNROLLED for (int i : {0, 2, 4, 6})
        ExchangeBits<L, 1>(x[i], x[i + 1]);  // bit 1 k1; vector bit 0 j'1
    KELP_UNROLLED for (int i = 0; i < 4; ++i)
        ExchangeBits<L, 0>(x[i], x[i + 4]);  // bit 0 k0; vector bit 2 j'0
    // Three byte rotations, inverting the pixel bits, by vector bits 1, 0
    // and 2: bytes become T j2 j1 j0, one canvas row; vector bits 2, 1, 0
    // are r0, r2, r1.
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
    KELP_UNROLLED for (int i = 0; i < 8; ++i) {
        const int row = (i & 2) << 1 | (i & 1) << 1 | (i >> 2);
        L::Store(out + row * CANVAS_STRIDE, y[i]);
    }
}

template <typename L>
[[gnu::always_inline]] inline void DecodePairMode7(const uint8_t* left, const uint8_t* right,
                                                   ptrdiff_t laneStep, int32_t, int32_t group, uint8_t* out)
{
    // Two rows of each tile a lane, and the halves of the pair interleaved:
    // the first rows, then the second.
    KELP_UNROLLED for (int r = 0; r < 8; r += 2) {
        const int32_t at = 64 * group + 8 * r;
        const typename L::Vector a = L::LoadLanes(left + at, laneStep), b = L::LoadLanes(right + at, laneStep);
        L::Store(out + r * CANVAS_STRIDE, L::InterleaveLow64(a, b));
        L::Store(out + (r + 1) * CANVAS_STRIDE, L::InterleaveHigh64(a, b));
    }
}

using PairDecoder = void (*)(const uint8_t* left, const uint8_t* right, ptrdiff_t laneStep, int32_t height,
                             int32_t group, uint8_t* out);

// Decodes the columns of `page` that whole blocks of L's tiles fill (two a
// lane), when the tiles' height is a multiple of 8, and gives how many
// columns that is (0 for any other height).
template <typename L, PairDecoder DECODE>
[[gnu::always_inline]] inline int32_t DecodeTileBlocks(const TilePage& page)
{
    constexpr int32_t TILES = 2 * L::LANES;
    // Held apart from the record: as far as the compiler knows, the canvas
    // stores could change it.
    const TilePage at = page;
    if (at.height % 8 != 0)
        return 0;
    const int32_t height = at.height, size = at.tileBytes;
    const int32_t columns = at.columns / TILES * TILES;
    for (int32_t row = 0; row < at.rows; ++row) {
        const uint8_t* tile = at.tiles + static_cast<ptrdiff_t>(row) * at.lineBytes;
        uint8_t* out = at.canvas + static_cast<ptrdiff_t>(row) * height * CANVAS_STRIDE;
        for (int32_t column = 0; column < columns; column += TILES, tile += TILES * size, out += 8 * TILES)
            for (int32_t group = 0; group < height / 8; ++group)
                DECODE(tile, tile + size, 2 * size, height, group, out + 8 * group * CANVAS_STRIDE);
    }
    return columns;
}

// A vector path's page decoders: whole blocks of L's tiles, and the columns
// left over to the next narrower path's decoders, `NARROWER`.
template <typename L, const PageDecoders& NARROWER>
struct BlockPageDecoders {
    template <PageFormat FORMAT, PairDecoder DECODE>
    static void Decode(const TilePage& page)
    {
        const int32_t done = DecodeTileBlocks<L, DECODE>(page);
        if (done < page.columns)
            NARROWER[FORMAT](ColumnsFrom(page, done));
    }

    static constexpr PageDecoders TABLE = {
        Decode<PAGE_1BPP, DecodePair1<L>>, Decode<PAGE_2BPP, DecodePair2<L>>, Decode<PAGE_4BPP, DecodePair4<L>>,
        Decode<PAGE_8BPP, DecodePair8<L>>, Decode<PAGE_MODE7, DecodePairMode7<L>>,
    };
};
