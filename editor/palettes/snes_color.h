// The SNES's colour word as a palette entry and back: five bits each of red
// (bits 0-4), green (5-9) and blue (10-14), bit 15 unused. Each component
// loads as eight times its value (31 becomes 248): no rounding, no low bits
// filled; it is written as its top five bits, bit 15 clear.
#pragma once
#include <cstdint>

#include "gfx/io/palette.h"

constexpr PaletteEntry SnesColorEntry(uint16_t word)
{
    return {
        .blue = static_cast<uint8_t>(((word >> 10) & 0x1F) << 3),
        .green = static_cast<uint8_t>(((word >> 5) & 0x1F) << 3),
        .red = static_cast<uint8_t>((word & 0x1F) << 3),
        .reserved = 0,
    };
}

constexpr uint16_t SnesColorWord(const PaletteEntry& entry)
{
    return static_cast<uint16_t>((entry.blue >> 3) << 10 | (entry.green >> 3) << 5 | (entry.red >> 3));
}

constexpr int SNES_COLORS_SIZE = 2 * PALETTE_ENTRIES;

// `count` colour words (at most 256) as two bytes each, little-endian (the
// colour memory's own order) or big-endian, into entries 0 to count - 1.
inline void LoadSnesColors(const uint8_t* words, int count, bool bigEndian, Palette palette)
{
    for (int i = 0; i < count; ++i) {
        const uint8_t first = words[2 * i], second = words[2 * i + 1];
        palette[i] = SnesColorEntry(static_cast<uint16_t>(bigEndian ? first << 8 | second : second << 8 | first));
    }
}
