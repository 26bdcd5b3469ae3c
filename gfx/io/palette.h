// Colour palettes: 256 entries of blue, green, red and a reserved byte, in
// that byte order (read as a little-endian word, 0x00RRGGBB).
#pragma once
#include <cstdint>

struct PaletteEntry {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t reserved;
};
static_assert(sizeof(PaletteEntry) == 4);

using Palette = PaletteEntry[256];
