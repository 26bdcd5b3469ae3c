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
// The transposes of 2, 4 and 8 planes are editor/formats/tile_pair_rows.h's;
// the comments of the 1-plane one follow the index bits as those do (r2 r1
// r0 the row in the group, j the pixel, j' = 7 - j its bit in a plane byte,
// T the tile of the pair).
#pragma once
#include <cstddef>
#include <cstdint>

#include "editor/editor_state.h"
#include "editor/formats/page_decoders.h"
#include "editor/formats/tile_pair_rows.h"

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

// The block's rows of 2 and 4 planes are shifted into the canvas, as the
// row decoders do; those of 8 planes are stored outright. A tile's plane
// pairs lie 2 x height bytes apart.
template <typename L, int PLANES>
[[gnu::always_inline]] inline void DecodePairPlanes(const uint8_t* left, const uint8_t* right, ptrdiff_t laneStep,
                                                    int32_t height, int32_t group, uint8_t* out)
{
    constexpr int PAIRS = PLANES / 2;
    typename L::Vector x[2 * PAIRS];
    KELP_UNROLLED for (int pair = 0; pair < PAIRS; ++pair) {
        const int32_t at = 2 * height * pair + 16 * group;
        x[pair] = L::LoadLanes(left + at, laneStep);
        x[PAIRS + pair] = L::LoadLanes(right + at, laneStep);
    }
    typename L::Vector rows[8];
    if constexpr (PLANES == 2)
        PairRows2<L>(x, rows);
    else if constexpr (PLANES == 4)
        PairRows4<L>(x, rows);
    else
        PairRows8<L>(x, rows);
    KELP_UNROLLED for (int r = 0; r < 8; ++r) {
        if constexpr (PLANES == 8)
            L::Store(out + r * CANVAS_STRIDE, rows[r]);
        else
            ShiftIntoCanvas<L, PLANES>(out + r * CANVAS_STRIDE, rows[r]);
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
        Decode<PAGE_1BPP, DecodePair1<L>>, Decode<PAGE_2BPP, DecodePairPlanes<L, 2>>,
        Decode<PAGE_4BPP, DecodePairPlanes<L, 4>>, Decode<PAGE_8BPP, DecodePairPlanes<L, 8>>,
        Decode<PAGE_MODE7, DecodePairMode7<L>>,
    };
};
