// The built-in decoders: ROM bytes to canvas pixels, row by row, straight
// into the 320-byte-stride canvas. A row of 8 pixels is one 64-bit word: each
// plane byte is spread to eight 0/1 bytes by a table and the planes are
// combined with byte-wise shifts, so a row costs a few table reads and one
// store.
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "editor/editor_state.h"
#include "editor/formats/row_codecs.h"

namespace {

// SPREAD[b]: the 8 pixels of plane byte b as 0/1 bytes in memory order,
// pixel 0 (bit 7) first. Every byte is at most 1, so shifting a spread word
// left by a plane number up to 7 never carries into the next pixel.
constexpr std::array<uint64_t, 256> SPREAD = [] {
    std::array<uint64_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b) {
        std::array<uint8_t, 8> pixels{};
        for (unsigned j = 0; j < 8; ++j)
            pixels[j] = static_cast<uint8_t>(b >> (7 - j) & 1);
        table[b] = std::bit_cast<uint64_t>(pixels);
    }
    return table;
}();

// Bytes of a row word that keep their bits after a byte-wise left shift by
// 2 and by 4.
constexpr uint64_t KEEP_AFTER_SHIFT_2 = 0xFCFCFCFCFCFCFCFCull;
constexpr uint64_t KEEP_AFTER_SHIFT_4 = 0xF0F0F0F0F0F0F0F0ull;

uint64_t LoadRow(const uint8_t* pixels)
{
    uint64_t row;
    std::memcpy(&row, pixels, sizeof row);
    return row;
}

void StoreRow(uint8_t* pixels, uint64_t row)
{
    std::memcpy(pixels, &row, sizeof row);
}

uint8_t* CanvasAt(uint8_t* canvas, int32_t x, int32_t y)
{
    return canvas + static_cast<ptrdiff_t>(y) * CANVAS_STRIDE + x;
}

// Planes 0 and 1 of row r of a block whose pairs are interleaved as 2BPP.
uint64_t PlanePair(const uint8_t* pairs, int32_t r)
{
    return SPREAD[pairs[2 * r]] | SPREAD[pairs[2 * r + 1]] << 1;
}

}  // namespace

void UnpackRows1(int32_t x, int32_t y, int32_t rows, const uint8_t* src, uint8_t* canvas)
{
    uint8_t* out = CanvasAt(canvas, x, y);
    for (int32_t r = 0; r < rows; ++r, out += CANVAS_STRIDE)
        StoreRow(out, SPREAD[src[r]]);
}

void UnpackRows2(int32_t x, int32_t y, int32_t rows, const uint8_t* src, uint8_t* canvas)
{
    uint8_t* out = CanvasAt(canvas, x, y);
    for (int32_t r = 0; r < rows; ++r, out += CANVAS_STRIDE) {
        uint64_t old = (LoadRow(out) << 2) & KEEP_AFTER_SHIFT_2;
        StoreRow(out, old | PlanePair(src, r));
    }
}

void UnpackRows4(int32_t x, int32_t y, int32_t rows, const uint8_t* src, uint8_t* canvas)
{
    const uint8_t* upper = src + 2 * rows;
    uint8_t* out = CanvasAt(canvas, x, y);
    for (int32_t r = 0; r < rows; ++r, out += CANVAS_STRIDE) {
        uint64_t old = (LoadRow(out) << 4) & KEEP_AFTER_SHIFT_4;
        StoreRow(out, old | PlanePair(src, r) | PlanePair(upper, r) << 2);
    }
}

void UnpackRows8(int32_t x, int32_t y, int32_t rows, const uint8_t* src, uint8_t* canvas)
{
    const int32_t half = 2 * rows;
    uint8_t* out = CanvasAt(canvas, x, y);
    for (int32_t r = 0; r < rows; ++r, out += CANVAS_STRIDE) {
        StoreRow(out, PlanePair(src, r) | PlanePair(src + half, r) << 2 |
                          PlanePair(src + 2 * half, r) << 4 | PlanePair(src + 3 * half, r) << 6);
    }
}

void CopyRowsMode7(int32_t x, int32_t y, int32_t rows, const uint8_t* src, uint8_t* canvas)
{
    uint8_t* out = CanvasAt(canvas, x, y);
    for (int32_t r = 0; r < rows; ++r, out += CANVAS_STRIDE)
        std::memcpy(out, src + 8 * r, 8);
}
