// A background's band on the 32-byte path: four cells at a time, their
// tiles transposed into rows by the tile decoders' own steps
// (editor/formats/tile_pair_rows.h), a pair of cells in each 16-byte lane,
// so a row of the block is 32 neighbouring pixels of the band. The flips
// are byte shuffles: a vertical flip reverses a tile's rows before the
// transpose (the plane bytes of a row are a word there), a horizontal one
// a cell's pixels after it. Then every pixel is keyed: its colour index
// plus the cell's colour base, and the cell's depth where the index is not
// 0, PLANE_CLEAR where it is.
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

Bytes LoadBytes(const uint8_t* at)
{
    Bytes bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    return bytes;
}

void StoreBytes(uint8_t* at, Bytes bytes)
{
    std::memcpy(at, &bytes, sizeof bytes);
}

// The 16 bytes at `first` in lane 0, the 16 at `second` in lane 1.
Vector LoadLanePair(const uint8_t* first, const uint8_t* second)
{
    Lane a, b;
    std::memcpy(&a, first, sizeof a);
    std::memcpy(&b, second, sizeof b);
    return __builtin_shufflevector(a, b, 0, 1, 2, 3);
}

using Controls = std::array<std::array<uint8_t, 32>, 16>;

// VERTICAL[f]: the 8 words of lane l reversed where bit l of f is set (a
// tile's rows, two plane bytes each, bottom first).
constexpr Controls VerticalControls()
{
    Controls controls{};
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
constexpr Controls HorizontalControls()
{
    Controls controls{};
    for (int flips = 0; flips < 16; ++flips)
        for (int i = 0; i < 32; ++i) {
            const int pixel = i % 8, half = i % 16 / 8;
            const bool flipped = flips >> (i / 8) & 1;
            controls[size_t(flips)][size_t(i)] = uint8_t(8 * half + (flipped ? 7 - pixel : pixel));
        }
    return controls;
}

alignas(32) constexpr Controls VERTICAL = VerticalControls();
alignas(32) constexpr Controls HORIZONTAL = HorizontalControls();

// Byte c of four, the block's cells', into each of cell c's 8 pixels.
Bytes SpreadOverCells(const uint8_t* fourBytes)
{
    uint32_t four;
    std::memcpy(&four, fourBytes, sizeof four);
    const Bytes control = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,
                           2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3};
    return ShuffleLanes(reinterpret_cast<Bytes>(_mm256_set1_epi32(static_cast<int>(four))), control);
}

using Words = uint16_t __attribute__((vector_size(32)));
using HalfBytes = VectorTypes<16>::Bytes;
using Pointers = uint64_t __attribute__((vector_size(32)));
using FourWords = uint16_t __attribute__((vector_size(8)));

constexpr uint32_t SCREEN_ENTRIES = 32;  // across one screen of the map
constexpr uint32_t VRAM_MASK = SCENE_VRAM_SIZE - 1;

// Whether the cells of a background's band can be worked out 16 at a time:
// when its map and tiles are in memory of the VRAM's size that wraps, so
// that word arithmetic is the address arithmetic.
bool MemoriesLikeVram(const BackgroundSetup& setup)
{
    return setup.map.wraps && setup.map.size == SCENE_VRAM_SIZE && setup.tiles.wraps &&
           setup.tiles.size == SCENE_VRAM_SIZE;
}

// The map entries of the band's cells, cell 0 first (a 16 x 16 tile's
// entry twice, once for each of its cells), and room for a whole vector
// after them.
struct CellEntries {
    uint16_t entries[BAND_CELLS + 16];
};

CellEntries CellEntriesOf(const BackgroundSetup& setup, const BackgroundLine& line)
{
    // The line's entries, repeated to 128 so that the band's run of them is
    // one piece whatever the scroll.
    uint16_t lineEntries[4 * SCREEN_ENTRIES];
    const uint32_t columns = setup.wide ? 2 * SCREEN_ENTRIES : SCREEN_ENTRIES;
    for (uint32_t at = 0; at < 4 * SCREEN_ENTRIES; at += SCREEN_ENTRIES) {
        const uint32_t screen = at % columns / SCREEN_ENTRIES;
        const uint64_t index = line.firstEntry + screen * 1024;
        // A screen's row is 64 bytes from a multiple of 64: never across the end.
        std::memcpy(lineEntries + at, setup.map.bytes + ((setup.mapAt + 2 * index) & VRAM_MASK),
                    2 * SCREEN_ENTRIES);
    }
    const uint32_t first = setup.hofs >> 3;
    CellEntries cells;
    if (!setup.bigTiles) {
        std::memcpy(cells.entries, lineEntries + (first & (columns - 1)), sizeof cells.entries);
        return cells;
    }
    // Two cells an entry, from the cell whose entry holds the first.
    const uint16_t* entries = lineEntries + (first >> 1 & (columns - 1));
    uint16_t twice[BAND_CELLS + 16 + 16];
    for (int i = 0; i < BAND_CELLS + 16 + 16; i += 32) {
        Words words;
        std::memcpy(&words, entries + i / 2, sizeof words);
        const Words low = __builtin_shufflevector(words, words, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7);
        const Words high =
            __builtin_shufflevector(words, words, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15);
        std::memcpy(twice + i, &low, sizeof low);
        std::memcpy(twice + i + 16, &high, sizeof high);
    }
    std::memcpy(cells.entries, twice + (first & 1), sizeof cells.entries);
    return cells;
}

// BandCellsAt (background_band.cpp), 16 cells at a time: the same cells
// from the VRAM's map and tiles.
void BandCellsInWords(const BackgroundSetup& setup, uint32_t y, const uint8_t depth[2], BandCells* cells)
{
    const BackgroundLine line = BackgroundLineAt(setup, y);
    const CellEntries entries = CellEntriesOf(setup, line);
    const uint16_t bytes = static_cast<uint16_t>(TileBytes(setup.bitsPerPixel));
    const uint16_t rowColors = static_cast<uint16_t>(setup.bitsPerPixel < 8 ? 1 << setup.bitsPerPixel : 0);
    const uint16_t tilesAt = static_cast<uint16_t>(setup.tilesAt & VRAM_MASK);
    // A 16 x 16 tile's quarters: across by the cell's column, down by the
    // line's, both swapped by the flips.
    const uint32_t first = setup.hofs >> 3;
    const Words column = Words{0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1} ^ uint16_t(first & 1);
    const uint16_t down = uint16_t(y >> 3 & 1);
    // The cells 16 at a time, those past the band's last making up the
    // last vector.
    constexpr int WORDS = 16, ROUNDED = (BAND_CELLS + WORDS - 1) / WORDS * WORDS;
    uint16_t offsets[ROUNDED];
    uint8_t bases[ROUNDED], depths[ROUNDED];
    uint64_t hflips = 0, vflips = 0;
    for (int i = 0; i < ROUNDED; i += WORDS) {
        Words entry;
        std::memcpy(&entry, entries.entries + i, sizeof entry);
        Words tile = entry & 0x3FF;
        if (setup.bigTiles)
            tile = (tile + (column ^ (entry >> 14 & 1)) + 16 * (down ^ (entry >> 15))) & 0x3FF;
        const Words offset = tilesAt + tile * bytes;
        const Words base = uint16_t(setup.colorBase) + (entry >> 10 & 7) * rowColors;
        const Words priority = (entry & 0x2000) != 0;
        const Words shown = (priority & depth[1]) | (~priority & depth[0]);
        const HalfBytes baseBytes = __builtin_convertvector(base, HalfBytes);
        const HalfBytes depthBytes = __builtin_convertvector(shown, HalfBytes);
        std::memcpy(offsets + i, &offset, sizeof offset);
        std::memcpy(bases + i, &baseBytes, sizeof baseBytes);
        std::memcpy(depths + i, &depthBytes, sizeof depthBytes);
        // The flips are bits 6 and 7 of the entries' high bytes.
        const HalfBytes high = __builtin_convertvector(entry >> 8, HalfBytes);
        vflips |= uint64_t(uint32_t(_mm_movemask_epi8(reinterpret_cast<__m128i>(high)))) << i;
        hflips |= uint64_t(uint32_t(_mm_movemask_epi8(reinterpret_cast<__m128i>(high + high)))) << i;
    }
    const Pointers memory = Pointers{} + reinterpret_cast<uintptr_t>(setup.tiles.bytes);
    for (int i = 0; i < BAND_CELLS; i += 4) {
        FourWords four;
        std::memcpy(&four, offsets + i, sizeof four);
        const Pointers at = memory + __builtin_convertvector(four, Pointers);
        std::memcpy(cells->tiles + i, &at, sizeof at);
    }
    std::memcpy(cells->colorBase, bases, sizeof cells->colorBase);
    std::memcpy(cells->depth, depths, sizeof cells->depth);
    cells->hflips = hflips;
    cells->vflips = vflips;
}

template <int BITS>
void DrawBandOf(const BandCells& cells, BackgroundBand* band)
{
    constexpr int PAIRS = BITS / 2;
    for (int first = 0; first < BAND_CELLS; first += 4) {
        const uint8_t* const* tile = cells.tiles + first;
        const unsigned vflips = cells.vflips >> first & 15, hflips = cells.hflips >> first & 15;
        // The block's left tiles are its cells 0 and 2, the right ones 1 and 3.
        Bytes vertical[2];
        for (int side = 0; side < 2; ++side)
            vertical[side] = LoadBytes(VERTICAL[(vflips >> side & 1) | (vflips >> (side + 1) & 2)].data());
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
            PairRows2<L>(x, rows);
        else if constexpr (BITS == 4)
            PairRows4<L>(x, rows);
        else
            PairRows8<L>(x, rows);
        const Bytes horizontal = LoadBytes(HORIZONTAL[hflips].data());
        const Bytes base = SpreadOverCells(cells.colorBase + first), depth = SpreadOverCells(cells.depth + first);
        KELP_UNROLLED for (int r = 0; r < 8; ++r)
        {
            const Bytes pixels = ShuffleLanes(reinterpret_cast<Bytes>(rows[r]), horizontal);
            StoreBytes(band->colors[r] + 8 * first, pixels + base);
            StoreBytes(band->depths[r] + 8 * first, reinterpret_cast<Bytes>(pixels == 0) | depth);
        }
    }
}

}  // namespace

void DrawBandAvx2(const BackgroundSetup& setup, uint32_t y, const uint8_t depth[2], BackgroundBand* band)
{
    BandCells cells;
    if (MemoriesLikeVram(setup))
        BandCellsInWords(setup, y, depth, &cells);
    else
        BandCellsAt(setup, y, depth, &cells);
    if (setup.bitsPerPixel == 2)
        DrawBandOf<2>(cells, band);
    else if (setup.bitsPerPixel == 4)
        DrawBandOf<4>(cells, band);
    else
        DrawBandOf<8>(cells, band);
}

KELP_END_AVX2

#endif
