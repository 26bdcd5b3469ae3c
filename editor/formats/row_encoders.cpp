// The built-in encoders: edit tile rows to ROM bytes.
#include "editor/editor_state.h"
#include "editor/formats/row_codecs.h"

namespace {

// Plane k of one row of 8 pixels: bit k of pixel j goes to bit 7 - j.
uint8_t PackPlane(const uint8_t* pixels, int plane)
{
    unsigned byte = 0;
    for (int j = 0; j < 8; ++j)
        byte = byte << 1 | (pixels[j] >> plane & 1u);
    return static_cast<uint8_t>(byte);
}

// Planes 2p and 2p + 1 of every row go to the pair of bytes at 2r of the
// block starting at `dst`, as the bitplane layouts interleave them.
void PackPlanePair(const uint8_t* tile, int32_t rows, int pair, uint8_t* dst)
{
    for (int32_t r = 0; r < rows; ++r) {
        const uint8_t* pixels = tile + r * EDIT_TILE_STRIDE;
        dst[2 * r] = PackPlane(pixels, 2 * pair);
        dst[2 * r + 1] = PackPlane(pixels, 2 * pair + 1);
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
