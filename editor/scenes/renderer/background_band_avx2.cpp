// A background's band on the 32-byte path (scene_planes.h): its cells
// worked out from the map 16 at a time, in words, when its map and tiles
// are the VRAM's (as BandCellsAt does them one at a time from any memory),
// then drawn four at a time (cell_blocks_avx2.cpp).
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
        const uint32_t screen = at / SCREEN_ENTRIES & (columns / SCREEN_ENTRIES - 1);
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
    // Two cells an entry, from the cell whose entry holds the first: 32 at
    // a time, as many as the cells and the one before them take.
    const uint16_t* entries = lineEntries + (first >> 1 & (columns - 1));
    constexpr int TWICE = (1 + int(std::size(cells.entries)) + 31) / 32 * 32;
    uint16_t twice[TWICE];
    for (int i = 0; i < TWICE; i += 32) {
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
    // The tiles' addresses, four to a vector.
    const __m256i memory = _mm256_set1_epi64x(static_cast<long long>(reinterpret_cast<uintptr_t>(setup.tiles.bytes)));
    for (int i = 0; i < BAND_CELLS; i += 4) {
        const __m128i four = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(offsets + i));
        const __m256i at = _mm256_add_epi64(memory, _mm256_cvtepu16_epi64(four));
        std::memcpy(cells->tiles + i, &at, sizeof at);
    }
    std::memcpy(cells->colorBase, bases, sizeof cells->colorBase);
    std::memcpy(cells->depth, depths, sizeof cells->depth);
    cells->hflips = hflips;
    cells->vflips = vflips;
}

}  // namespace

void DrawBandAvx2(const BackgroundSetup& setup, uint32_t y, const uint8_t depth[2], BackgroundBand* band)
{
    BandCells cells;
    if (MemoriesLikeVram(setup))
        BandCellsInWords(setup, y, depth, &cells);
    else
        BandCellsAt(setup, y, depth, &cells);
    DrawCellsAvx2(cells, BAND_CELLS, setup.bitsPerPixel, band->colors[0], band->depths[0], BAND_WIDTH);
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
