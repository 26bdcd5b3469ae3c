// What the drawing loops share: how one pixel is stored at each depth, the
// palette conversions of the indexed copies, and the selection of a depth's
// routine table by depthIndex. Internal to gfx/display/draw_*.cpp and the
// glyph drawing of text_draw.cpp.
#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "gfx/display/image.h"

// A 24-bit pixel: blue, green, red, no padding, so rows of them pack.
struct Pixel24 {
    uint8_t bytes[3];
};
static_assert(sizeof(Pixel24) == 3);

// Storage of one pixel at a depth whose pixels are `Pixel`: uint8_t at 8
// bits, uint16_t at 15 and 16, Pixel24 at 24, uint32_t at 32. Pixels are
// little-endian in memory whatever the host; addresses need no alignment.
template <typename Pixel>
struct PixelFormat {
    static constexpr size_t BYTES = sizeof(Pixel);
    // The largest value a pixel can hold: a key above it never matches.
    static constexpr uint32_t MAX_VALUE =
        BYTES == 4 ? 0xFFFFFFFFu : (uint32_t{1} << (8 * BYTES)) - 1;

    static uint32_t Load(const uint8_t* at)
    {
        if constexpr (BYTES == 3) {
            return at[0] | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16;
        } else {
            Pixel value;
            std::memcpy(&value, at, BYTES);
            return FromLittleEndian(value);
        }
    }

    // Stores the low bits of `colour` that a pixel holds.
    static void Store(uint8_t* at, uint32_t colour)
    {
        if constexpr (BYTES == 3) {
            at[0] = static_cast<uint8_t>(colour);
            at[1] = static_cast<uint8_t>(colour >> 8);
            at[2] = static_cast<uint8_t>(colour >> 16);
        } else {
            Pixel value = FromLittleEndian(static_cast<Pixel>(colour));
            std::memcpy(at, &value, BYTES);
        }
    }

    // `count` pixels of `colour` from `at` on.
    static void Fill(uint8_t* at, size_t count, uint32_t colour)
    {
        if constexpr (BYTES == 1) {
            FillBytes(at, count, static_cast<uint8_t>(colour));
        } else if constexpr (BYTES == 3) {
            for (size_t i = 0; i < count; ++i, at += 3)
                Store(at, colour);
        } else {
            Pixel value = FromLittleEndian(static_cast<Pixel>(colour));
            for (size_t i = 0; i < count; ++i)
                std::memcpy(at + i * BYTES, &value, BYTES);
        }
    }

private:
    // The short runs the screen is mostly made of (palette and edit cells,
    // edges, glyph rows) in a store or two that may overlap, without the
    // call; the library's fill for the long ones.
    static void FillBytes(uint8_t* at, size_t count, uint8_t value)
    {
        const uint64_t pattern = 0x0101010101010101ull * value;
        if (count > 16) {
            std::memset(at, value, count);
        } else if (count >= 8) {
            std::memcpy(at, &pattern, 8);
            std::memcpy(at + count - 8, &pattern, 8);
        } else if (count >= 4) {
            const auto word = static_cast<uint32_t>(pattern);
            std::memcpy(at, &word, 4);
            std::memcpy(at + count - 4, &word, 4);
        } else {
            for (size_t i = 0; i < count; ++i)
                at[i] = value;
        }
    }

    // Byte order is its own inverse: the same swap reads and writes.
    static Pixel FromLittleEndian(Pixel value)
    {
        if constexpr (std::endian::native == std::endian::big && BYTES == 2)
            return __builtin_bswap16(value);
        else if constexpr (std::endian::native == std::endian::big && BYTES == 4)
            return __builtin_bswap32(value);
        else
            return value;
    }
};

// The colour of palette index `index` at each target depth, for the copies
// from an 8-bit palettized image. The 8-bit target takes the index itself
// and never reads the palette (which may then be null).
inline uint32_t ConvertIndexTo8(const PaletteEntry*, uint8_t index)
{
    return index;
}

inline uint32_t ConvertIndexTo15(const PaletteEntry* palette, uint8_t index)
{
    const PaletteEntry& p = palette[index];
    return uint32_t{p.red} >> 3 << 10 | uint32_t{p.green} >> 3 << 5 | uint32_t{p.blue} >> 3;
}

inline uint32_t ConvertIndexTo16(const PaletteEntry* palette, uint8_t index)
{
    const PaletteEntry& p = palette[index];
    return uint32_t{p.red} >> 3 << 11 | uint32_t{p.green} >> 2 << 5 | uint32_t{p.blue} >> 3;
}

// Depths 24 and 32: the entry's bytes as they stand (blue, green, red and,
// at 32 bits, the reserved byte on top).
inline uint32_t ConvertIndexToRgb(const PaletteEntry* palette, uint8_t index)
{
    const PaletteEntry& p = palette[index];
    return uint32_t{p.blue} | uint32_t{p.green} << 8 | uint32_t{p.red} << 16 |
           uint32_t{p.reserved} << 24;
}

using ConvertIndex = uint32_t (*)(const PaletteEntry* palette, uint8_t index);

// One routine table per depth, in depthIndex order.
constexpr int DRAW_DEPTHS = 5;

template <typename Routines>
using DepthTable = std::array<Routines, DRAW_DEPTHS>;

// The routines for the image's depth, or null when there is nothing to draw
// into or read from (no image, no pixel block, no rows or columns, or a
// depthIndex outside 0-4).
template <typename Routines>
const Routines* SelectRoutines(const DepthTable<Routines>& table, const Image* image)
{
    if (!image || !image->pixels || image->width <= 0 || image->height <= 0 ||
        image->depthIndex < 0 || image->depthIndex >= DRAW_DEPTHS)
        return nullptr;
    return &table[static_cast<size_t>(image->depthIndex)];
}

// The address of pixel (x, y), B bytes a pixel; the point lies inside.
inline uint8_t* PixelAddress(const Image* image, int64_t x, int64_t y, size_t bytes)
{
    return image->pixels +
           (static_cast<size_t>(y) * static_cast<size_t>(image->width) + static_cast<size_t>(x)) *
               bytes;
}

// The part of the run [start, start + length) that lies in [0, limit):
// false when none does, else its first position and its length. Wide
// arithmetic, so no run wraps around.
inline bool ClipRun(int64_t start, int64_t length, int64_t limit, int64_t* first, int64_t* count)
{
    int64_t end = start + length;
    if (length <= 0 || start >= limit || end <= 0)
        return false;
    if (start < 0)
        start = 0;
    if (end > limit)
        end = limit;
    *first = start;
    *count = end - start;
    return true;
}

// The part of a rectangle that lies on an image: columns `column` to
// `column` + `columns` - 1 of rows `row` to `row` + `rows` - 1.
struct ClippedArea {
    int64_t column = 0;
    int64_t columns = 0;
    int64_t row = 0;
    int64_t rows = 0;
};

// Clips the rectangle (x, y, w, h) against `image` on both axes; false when
// nothing of it lies on the image.
inline bool ClipArea(const Image* image, int64_t x, int64_t y, int64_t w, int64_t h, ClippedArea* area)
{
    return ClipRun(x, w, image->width, &area->column, &area->columns) &&
           ClipRun(y, h, image->height, &area->row, &area->rows);
}

// The single-pixel and run routines of one depth (draw_pixels.cpp).
struct RunRoutines {
    size_t bytes;
    void (*store)(uint8_t* at, uint32_t colour);
    uint32_t (*load)(const uint8_t* at);
    // `count` pixels, one after another.
    void (*fillRow)(uint8_t* at, size_t count, uint32_t colour);
    // `count` pixels, `stride` bytes apart.
    void (*fillColumn)(uint8_t* at, size_t count, size_t stride, uint32_t colour);
    // `rows` runs of `count` pixels, the first at `at`, `stride` bytes
    // apart; the last row first.
    void (*fillBlock)(uint8_t* at, size_t count, size_t rows, size_t stride, uint32_t colour);
};

extern const DepthTable<RunRoutines> RUN_ROUTINES;
