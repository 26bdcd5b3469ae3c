// The built-in encoders: edit tile rows to ROM bytes.
#include <cstdint>

#include "editor/editor_state.h"
#include "editor/formats/row_codecs.h"

namespace {

// One row of 8 pixels as a 64-bit word, pixel j in byte j, whatever the
// host's byte order (written out, so that the compiler makes it one load).
uint64_t RowWord(const uint8_t* pixels)
{
    return uint64_t{pixels[0]} | uint64_t{pixels[1]} << 8 | uint64_t{pixels[2]} << 16 |
           uint64_t{pixels[3]} << 24 | uint64_t{pixels[4]} << 32 | uint64_t{pixels[5]} << 40 |
           uint64_t{pixels[6]} << 48 | uint64_t{pixels[7]} << 56;
}

// Plane k of a row: bit k of pixel j goes to bit 7 - j. The mask keeps bit
// k of each pixel at bit 8j, and the multiply moves each to bit 63 - j
// (8j + 9(7 - j)) without carries, since no two of them meet on a bit. A
// whole ROM can be stored a tile at a time (kelptiles' import), which
// makes this worth more than a loop over the pixels.
uint8_t PackPlane(uint64_t row, int plane)
{
    const uint64_t bits = row >> plane & 0x0101010101010101u;
    return static_cast<uint8_t>(bits * 0x8040201008040201u >> 56);
}

// Planes 2p and 2p + 1 of every row go to the pair of bytes at 2r of the
// block starting at `dst`, as the bitplane layouts interleave them.
void PackPlanePair(const uint8_t* tile, int32_t rows, int pair, uint8_t* dst)
{
    for (int32_t r = 0; r < rows; ++r) {
        const uint64_t row = RowWord(tile + r * EDIT_TILE_STRIDE);
        dst[2 * r] = PackPlane(row, 2 * pair);
        dst[2 * r + 1] = PackPlane(row, 2 * pair + 1);
    }
}

}  // namespace

void PackRows1(const uint8_t* tile, int32_t rows, uint8_t* dst)
{
    for (int32_t r = 0; r < rows; ++r) {
        const uint8_t* pixels = tile + r * EDIT_TILE_STRIDE;
        unsigned byte = 0;
        for (int j = 0; j < 8; ++j)
            byte |= static_cast<unsigned>(pixels[j]) << (7 - j);
        dst[r] = static_cast<uint8_t>(byte);
    }
}

void PackRows2(const uint8_t* tile, int32_t rows, uint8_t* dst)
{
    PackPlanePair(tile, rows, 0, dst);
}

void PackRows4(const uint8_t* tile, int32_t rows, uint8_t* dst)
{
    for (int pair = 0; pair < 2; ++pair)
        PackPlanePair(tile, rows, pair, dst + pair * 2 * rows);
}

void PackRows8(const uint8_t* tile, int32_t rows, uint8_t* dst)
{
    for (int pair = 0; pair < 4; ++pair)
        PackPlanePair(tile, rows, pair, dst + pair * 2 * rows);
}

void PackRowsMode7(const uint8_t* tile, int32_t rows, uint8_t* dst)
{
    for (int32_t r = 0; r < rows; ++r)
        for (int j = 0; j < 8; ++j)
            dst[8 * r + j] = tile[r * EDIT_TILE_STRIDE + j];
}
