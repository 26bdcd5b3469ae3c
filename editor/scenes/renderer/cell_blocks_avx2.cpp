// Cells side by side on the 32-byte path (scene_planes.h): four at a time,
// their tiles transposed into rows by the tile decoders' own steps
// (editor/formats/tile_pair_rows.h), a pair of cells in each 16-byte lane,
// so a row of the block is 32 neighbouring pixels. The flips are byte
// shuffles: a vertical flip reverses a tile's rows before the transpose
// (the plane bytes of a row are a word there), in the same shuffle as the
// transpose's first sort of bytes, a horizontal one a cell's pixels after
// it. Then every pixel is keyed: its colour index plus the
// cell's colour base, and (unless the colours are drawn alone) the cell's
// depth where the index is not 0, PLANE_CLEAR where it is. A background
// drawn by itself (the map view) takes the colours alone too, 0 where the
// index is 0.
//
// Everything from the transposes' header on is compiled for AVX2, and runs
// only once the processor said it has it.
#include "editor/scenes/renderer/scene_planes.h"

#if KELP_X86_VECTORS

// What the transposes' header includes comes in first, outside the region,
// so that none of the library's own inline functions is compiled for AVX2
// here.
#include <immintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

KELP_BEGIN_AVX2

#include "editor/formats/tile_pair_rows.h"
#include "editor/scenes/renderer/vector_bytes.h"

namespace {

using L = Lanes<32>;
using Vector = L::Vector;
using Bytes = L::Types::Bytes;
using Lane = VectorTypes<16>::Vector;

// Byte i of each lane takes byte control[i] of the same lane.
Bytes ShuffleLanes(Bytes bytes, Bytes control)
{
    return reinterpret_cast<Bytes>(_mm256_shuffle_epi8(reinterpret_cast<__m256i>(bytes),
                                                       reinterpret_cast<__m256i>(control)));
}

// The 16 bytes at `first` in lane 0, the 16 at `second` in lane 1.
Vector LoadLanePair(const uint8_t* first, const uint8_t* second)
{
    Lane a, b;
    std::memcpy(&a, first, sizeof a);
    std::memcpy(&b, second, sizeof b);
    return __builtin_shufflevector(a, b, 0, 1, 2, 3);
}

// Shuffle controls, one for each set of flips.
template <size_t FLIPS>
using Controls = std::array<std::array<uint8_t, 32>, FLIPS>;

// VERTICAL[f]: the 8 words of lane l reversed where bit l of f is set (a
// tile's rows, two plane bytes each, bottom first).
constexpr Controls<4> VerticalControls()
{
    Controls<4> controls{};
    for (int flips = 0; flips < 4; ++flips)
        for (int i = 0; i < 32; ++i) {
            const int word = i % 16 / 2;
            const bool flipped = flips >> (i / 16) & 1;
            controls[size_t(flips)][size_t(i)] = uint8_t(2 * (flipped ? 7 - word : word) + i % 2);
        }
    return controls;
}

// HORIZONTAL[f]: the 8 pixels of cell c (bytes 8c to 8c + 7 of the block's
// row) reversed where bit c of f is set.
constexpr Controls<16> HorizontalControls()
{
    Controls<16> controls{};
    for (int flips = 0; flips < 16; ++flips)
        for (int i = 0; i < 32; ++i) {
            const int pixel = i % 8, half = i % 16 / 8;
            const bool flipped = flips >> (i / 8) & 1;
            controls[size_t(flips)][size_t(i)] = uint8_t(8 * half + (flipped ? 7 - pixel : pixel));
        }
    return controls;
}

// The same, each lane's even bytes then sorted before its odd ones, as the
// transposes' first step takes them (ExchangeByteBit): one shuffle does both.
constexpr Controls<4> SortedVerticalControls()
{
    const Controls<4> vertical = VerticalControls();
    Controls<4> controls{};
    for (size_t flips = 0; flips < 4; ++flips)
        for (size_t i = 0; i < 32; ++i) {
            const size_t j = i % 16;
            controls[flips][i] = vertical[flips][16 * (i / 16) + (j < 8 ? 2 * j : 2 * (j - 8) + 1)];
        }
    return controls;
}

alignas(32) constexpr Controls<4> SORTED_VERTICAL = SortedVerticalControls();
alignas(32) constexpr Controls<16> HORIZONTAL = HorizontalControls();

// Byte c of four, the block's cells', into each of cell c's 8 pixels.
Bytes SpreadOverCells(const uint8_t* fourBytes)
{
    uint32_t four;
    std::memcpy(&four, fourBytes, sizeof four);
    const Bytes control = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,
                           2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3};
    return ShuffleLanes(reinterpret_cast<Bytes>(_mm256_set1_epi32(static_cast<int>(four))), control);
}

// What the cells give: keys in planes of colours and depths, the colours
// alone (the base added to every pixel), or the colours as shown alone (0
// where the index is 0).
enum class CellPlanes { COLORS_AND_DEPTHS, COLORS, SHOWN_COLORS };

template <int BITS, CellPlanes PLANES>
void DrawCellsOf(const BandCells& cells, int count, uint8_t* colors, uint8_t* depths, ptrdiff_t stride)
{
    constexpr int PAIRS = BITS / 2;
    // Held apart from the record: as far as the compiler knows, the planes'
    // stores could change it.
    uint64_t vflipsLeft = cells.vflips, hflipsLeft = cells.hflips;
    for (int first = 0; first < count; first += 4, vflipsLeft >>= 4, hflipsLeft >>= 4) {
        const uint8_t* const* tile = cells.tiles + first;
        const unsigned vflips = vflipsLeft & 15, hflips = hflipsLeft & 15;
        // The block's left tiles are its cells 0 and 2, the right ones 1 and 3.
        Bytes vertical[2];
        for (int side = 0; side < 2; ++side)
            vertical[side] =
                LoadVector<Bytes>(SORTED_VERTICAL[(vflips >> side & 1) | (vflips >> (side + 1) & 2)].data());
        Vector x[BITS];
        KELP_UNROLLED for (int side = 0; side < 2; ++side)
            KELP_UNROLLED for (int pair = 0; pair < PAIRS; ++pair)
            {
                const Bytes planes =
                    reinterpret_cast<Bytes>(LoadLanePair(tile[side] + 16 * pair, tile[2 + side] + 16 * pair));
                x[PAIRS * side + pair] = reinterpret_cast<Vector>(ShuffleLanes(planes, vertical[side]));
            }
        Vector rows[8];
        if constexpr (BITS == 2)
            PairRows2<L, true>(x, rows);
        else if constexpr (BITS == 4)
            PairRows4<L, true>(x, rows);
        else
            PairRows8<L, true>(x, rows);
        const Bytes horizontal = LoadVector<Bytes>(HORIZONTAL[hflips].data());
        const Bytes base = SpreadOverCells(cells.colorBase + first);
        const Bytes depth = PLANES == CellPlanes::COLORS_AND_DEPTHS ? SpreadOverCells(cells.depth + first) : Bytes{};
        KELP_UNROLLED for (int r = 0; r < 8; ++r)
        {
            const Bytes pixels = ShuffleLanes(reinterpret_cast<Bytes>(rows[r]), horizontal);
            const Bytes clear = reinterpret_cast<Bytes>(pixels == 0);
            if constexpr (PLANES == CellPlanes::SHOWN_COLORS)
                StoreVector(colors + r * stride + 8 * first, (pixels + base) & ~clear);
            else
                StoreVector(colors + r * stride + 8 * first, pixels + base);
            if constexpr (PLANES == CellPlanes::COLORS_AND_DEPTHS)
                StoreVector(depths + r * stride + 8 * first, clear | depth);
        }
    }
}

template <CellPlanes PLANES>
void DrawCellsIn(const BandCells& cells, int count, int bitsPerPixel, uint8_t* colors, uint8_t* depths,
                 ptrdiff_t stride)
{
    if (bitsPerPixel == 2)
        DrawCellsOf<2, PLANES>(cells, count, colors, depths, stride);
    else if (bitsPerPixel == 4)
        DrawCellsOf<4, PLANES>(cells, count, colors, depths, stride);
    else
        DrawCellsOf<8, PLANES>(cells, count, colors, depths, stride);
}

}  // namespace

void DrawCellsAvx2(const BandCells& cells, int count, int bitsPerPixel, uint8_t* colors, uint8_t* depths,
                   ptrdiff_t stride)
{
    if (depths)
        DrawCellsIn<CellPlanes::COLORS_AND_DEPTHS>(cells, count, bitsPerPixel, colors, depths, stride);
    else
        DrawCellsIn<CellPlanes::COLORS>(cells, count, bitsPerPixel, colors, depths, stride);
}

void DrawCellColorsAvx2(const BandCells& cells, int count, int bitsPerPixel, uint8_t* colors, ptrdiff_t stride)
{
    DrawCellsIn<CellPlanes::SHOWN_COLORS>(cells, count, bitsPerPixel, colors, nullptr, stride);
}

KELP_END_AVX2

#endif
