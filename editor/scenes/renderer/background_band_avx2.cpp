// A background's band on the 32-byte path (scene_planes.h): its cells
// worked out from the map 16 at a time, in words, when its map and tiles
// are the VRAM's (as BandCellsAt does them one at a time from any memory),
// then drawn four at a time (cell_blocks_avx2.cpp), as colours alone where
// they tell the depths.
//
// The functions here are compiled for AVX2, and run only once the
// processor said it has it.
#include "editor/scenes/renderer/scene_planes.h"

#if KELP_X86_VECTORS

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

KELP_BEGIN_AVX2

namespace {

using Words = uint16_t __attribute__((vector_size(32)));
using HalfBytes = uint8_t __attribute__((vector_size(16)));

constexpr uint32_t SCREEN_ENTRIES = 32;  // across one screen of the map
constexpr uint32_t VRAM_MASK = SCENE_VRAM_SIZE - 1;

// Whether the cells of a background's band can be worked out 16 at a time:
// when its map and tiles are in memory of the VRAM's size that wraps, so
// that word arithmetic is the address arithmetic, and start where the
// registers put them (a multiple of 2 KiB, of 8 KiB), so that no screen's
// row of entries and no tile runs across the end.
bool MemoriesLikeVram(const BackgroundSetup& setup)
{
    return setup.map.wraps && setup.map.size == SCENE_VRAM_SIZE && setup.tiles.wraps &&
           setup.tiles.size == SCENE_VRAM_SIZE && setup.mapAt % (2 * SCREEN_ENTRIES) == 0 &&
           setup.tilesAt % uint64_t(TileBytes(setup.bitsPerPixel)) == 0;
}

// The map line's entries in four vectors of 16, 64 in all: both screens
// of a wide map, the one of a narrow map twice. Each screen's row is 64
// bytes from a multiple of 64: never across the VRAM's end.
struct LineEntries {
    Words quarters[4];
};

LineEntries LineEntriesOf(const BackgroundSetup& setup, const BackgroundLine& line)
{
    LineEntries ring;
    for (uint32_t screen = 0; screen < 2; ++screen) {
        const uint64_t index = line.firstEntry + (setup.wide ? screen * 1024 : 0);
        const uint8_t* row = setup.map.bytes + ((setup.mapAt + 2 * index) & VRAM_MASK);
        std::memcpy(&ring.quarters[2 * screen], row, sizeof(Words));
        std::memcpy(&ring.quarters[2 * screen + 1], row + sizeof(Words), sizeof(Words));
    }
    return ring;
}

// Words WORD to WORD + 15 of the pair `low`, `high` (words 0 to 15, 16 to
// 31), put together in registers: the entries go from the loads that read
// them to the cells' sums, never through stores that a read across them
// would wait on.
template <int WORD>
Words WordsFrom(Words low, Words high)
{
    const __m256i a = reinterpret_cast<__m256i>(low), b = reinterpret_cast<__m256i>(high);
    const __m256i middle = _mm256_permute2x128_si256(a, b, 0x21);  // low's upper half, high's lower
    if constexpr (WORD < 8)
        return reinterpret_cast<Words>(_mm256_alignr_epi8(middle, a, 2 * WORD));
    else
        return reinterpret_cast<Words>(_mm256_alignr_epi8(b, middle, 2 * (WORD - 8)));
}

// WordsFrom<word>, for the word given at run time.
template <size_t... WORD>
Words WordsFromAny(Words low, Words high, uint32_t word, std::index_sequence<WORD...>)
{
    Words words = low;
    (void)((word == WORD + 1 && (words = WordsFrom<int(WORD) + 1>(low, high), true)) || ...);
    return words;
}

// The 16 entries from entry `at` of the line on (wrapping at 64).
Words EntriesAt(const LineEntries& ring, uint32_t at)
{
    const Words low = ring.quarters[at / 16 % 4], high = ring.quarters[(at / 16 + 1) % 4];
    return WordsFromAny(low, high, at % 16, std::make_index_sequence<15>());
}

// The band's cells 16 at a time, 48 in all: its 36 and those making up the
// last vector.
constexpr int WORDS = 16;
constexpr int VECTORS = (BAND_CELLS + WORDS - 1) / WORDS;

// The map entries of cells 16 k to 16 k + 15 of the band, cell 0 under the
// screen's left edge (a 16 x 16 tile's entry twice, once for each of its
// cells).
Words CellEntriesOf(const BackgroundSetup& setup, const LineEntries& ring, int k)
{
    const uint32_t columns = setup.wide ? 64 : 32;
    const uint32_t first = setup.hofs >> 3;
    if (!setup.bigTiles)
        return EntriesAt(ring, (first + WORDS * uint32_t(k)) & (columns - 1));
    // Cell j of the 16 takes entry (j + odd) / 2 of the 9 from the one that
    // holds cell 16 k: the lane of cells 8-15 first moved to entries 4-11.
    const uint32_t odd = first & 1;
    const Words entries = EntriesAt(ring, ((first >> 1) + 8 * uint32_t(k)) & (columns - 1));
    const __m256i lanes = _mm256_permute4x64_epi64(reinterpret_cast<__m256i>(entries), 0x94);  // 0, 1, 1, 2
    // The same in each lane: the upper lane's entries are the lower's 4 on.
    alignas(32) static constexpr uint8_t TWICE[2][32] = {
        {0, 1, 0, 1, 2, 3, 2, 3, 4, 5, 4, 5, 6, 7, 6, 7, 0, 1, 0, 1, 2, 3, 2, 3, 4, 5, 4, 5, 6, 7, 6, 7},
        {0, 1, 2, 3, 2, 3, 4, 5, 4, 5, 6, 7, 6, 7, 8, 9, 0, 1, 2, 3, 2, 3, 4, 5, 4, 5, 6, 7, 6, 7, 8, 9},
    };
    __m256i control;
    std::memcpy(&control, TWICE[odd], sizeof control);
    return reinterpret_cast<Words>(_mm256_shuffle_epi8(lanes, control));
}

// BandCellsAt (background_band.cpp), 16 cells at a time: the same cells
// from the VRAM's map and tiles. Each field is stored as wide as the cell
// drawer reads it.
void BandCellsInWords(const BackgroundSetup& setup, uint32_t y, const uint8_t depth[2], BandCells* cells)
{
    const BackgroundLine line = BackgroundLineAt(setup, y);
    const LineEntries ring = LineEntriesOf(setup, line);
    const uint16_t bytes = static_cast<uint16_t>(TileBytes(setup.bitsPerPixel));
    const uint16_t rowColors = static_cast<uint16_t>(setup.bitsPerPixel < 8 ? 1 << setup.bitsPerPixel : 0);
    const uint16_t tilesAt = static_cast<uint16_t>(setup.tilesAt & VRAM_MASK);
    const uint16_t highPriority = BandColorsAlone(setup) ? BAND_HIGH_PRIORITY : 0;
    // A 16 x 16 tile's quarters: across by the cell's column, down by the
    // line's, both swapped by the flips.
    const uint32_t first = setup.hofs >> 3;
    const Words column = Words{0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1} ^ uint16_t(first & 1);
    const uint16_t down = uint16_t(y >> 3 & 1);
    alignas(32) uint16_t offsets[VECTORS * WORDS];
    Words bases[VECTORS], depths[VECTORS];
    uint64_t hflips = 0, vflips = 0;
    for (int k = 0; k < VECTORS; ++k) {
        const Words entry = CellEntriesOf(setup, ring, k);
        Words tile = entry & 0x3FF;
        if (setup.bigTiles)
            tile = (tile + (column ^ (entry >> 14 & 1)) + 16 * (down ^ (entry >> 15))) & 0x3FF;
        const Words offset = tilesAt + tile * bytes;
        std::memcpy(offsets + WORDS * k, &offset, sizeof offset);
        const Words priority = (entry & 0x2000) != 0;
        // Kept to a byte as BandCellsAt keeps it (the packing below saturates).
        bases[k] = ((uint16_t(setup.colorBase) + (entry >> 10 & 7) * rowColors) & 0xFF) | (priority & highPriority);
        depths[k] = (priority & depth[1]) | (~priority & depth[0]);
        // The flips are bits 6 and 7 of the entries' high bytes.
        const HalfBytes high = __builtin_convertvector(entry >> 8, HalfBytes);
        vflips |= uint64_t(uint32_t(_mm_movemask_epi8(reinterpret_cast<__m128i>(high)))) << (WORDS * k);
        hflips |= uint64_t(uint32_t(_mm_movemask_epi8(reinterpret_cast<__m128i>(high + high)))) << (WORDS * k);
    }
    // The tiles' addresses, four to a vector.
    const __m256i memory = _mm256_set1_epi64x(static_cast<long long>(reinterpret_cast<uintptr_t>(setup.tiles.bytes)));
    for (int i = 0; i < BAND_CELLS; i += 4) {
        const __m128i four = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(offsets + i));
        const __m256i at = _mm256_add_epi64(memory, _mm256_cvtepu16_epi64(four));
        std::memcpy(cells->tiles + i, &at, sizeof at);
    }
    // A byte a cell: the first 32 in one store, the last four in another.
    static_assert(BAND_CELLS - 32 == 4);
    const auto storeBytes = [](const Words* words, uint8_t* to) {
        const __m256i packed = _mm256_permute4x64_epi64(
            _mm256_packus_epi16(reinterpret_cast<__m256i>(words[0]), reinterpret_cast<__m256i>(words[1])), 0xD8);
        std::memcpy(to, &packed, sizeof packed);
        const __m128i last = _mm_packus_epi16(_mm256_castsi256_si128(reinterpret_cast<__m256i>(words[2])),
                                              _mm_setzero_si128());
        const uint32_t four = static_cast<uint32_t>(_mm_cvtsi128_si32(last));
        std::memcpy(to + 32, &four, sizeof four);
    };
    storeBytes(bases, cells->colorBase);
    storeBytes(depths, cells->depth);
    cells->hflips = hflips;
    cells->vflips = vflips;
}

}  // namespace

void DrawBandAvx2(const BackgroundSetup& setup, uint32_t y, const uint8_t depth[2], BackgroundBand* band)
{
    BandCells cells;
    const bool colorsAlone = BandColorsAlone(setup);
    if (MemoriesLikeVram(setup)) {
        BandCellsInWords(setup, y, depth, &cells);
    } else {
        BandCellsAt(setup, y, depth, &cells);
        for (int i = 0; colorsAlone && i < BAND_CELLS; ++i)
            if (cells.depth[i] != depth[0])
                cells.colorBase[i] |= BAND_HIGH_PRIORITY;
    }
    // Unscrolled within a tile, the screen's 256 pixels are 32 whole cells:
    // the last block's would never be read.
    const int count = (setup.hofs & 7) == 0 ? SCENE_WIDTH / 8 : BAND_CELLS;
    DrawCellsAvx2(cells, count, setup.bitsPerPixel, band->colors[0], colorsAlone ? nullptr : band->depths[0],
                  BAND_WIDTH);
}

void DrawBackgroundColorsAvx2(const BackgroundSetup& setup, int row, int rows, uint8_t* colors, ptrdiff_t pitch,
                              int width)
{
    // The cells that cover the width from the first one the scroll shows
    // part of, in the drawer's blocks of four.
    const int fine = int(setup.hofs & 7);
    const int count = std::min(BAND_CELLS, (fine + width + 31) / 32 * 4);
    const uint8_t depth[2] = {0, 0};
    alignas(64) uint8_t band[8][BAND_WIDTH];
    BandCells cells;
    for (int done = 0; done < rows;) {
        const uint32_t y = BackgroundLineAt(setup, uint32_t(row + done) + 1 + setup.vofs).y;
        const int from = int(y & 7), run = std::min(rows - done, 8 - from);
        BandCellsAt(setup, y, depth, &cells, count);
        DrawCellColorsAvx2(cells, count, setup.bitsPerPixel, band[0], BAND_WIDTH);
        for (int k = 0; k < run; ++k)
            std::memcpy(colors + pitch * (done + k), band[from + k] + fine, size_t(width));
        done += run;
    }
}

KELP_END_AVX2

#endif
