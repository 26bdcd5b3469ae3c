// Colour palettes: 256 entries of blue, green, red and a reserved byte, in
// that byte order (read as a little-endian word, 0x00RRGGBB). The display's
// DAC keeps six bits a component: a component c goes to it as c >> 2 and
// comes back as the DAC value << 2.
//
// Implemented in gfx/io/palette.cpp (FindColor and BuildColorTable in
// gfx/io/palette_match.cpp); the palette files are in
// gfx/io/palette_file.h.
#pragma once
#include <cstdint>

struct PaletteEntry {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t reserved;
};
static_assert(sizeof(PaletteEntry) == 4);

constexpr int PALETTE_ENTRIES = 256;
using Palette = PaletteEntry[PALETTE_ENTRIES];
static_assert(sizeof(Palette) == 1024);

// Loads all 256 entries into the DAC, after waiting for the start of a
// vertical retrace while retrace waiting is on.
void SetPalette(const Palette palette);
// Reads all 256 DAC entries into the blue, green and red bytes; the reserved
// bytes stay as they are.
void GetPalette(Palette palette);
// One DAC entry from 8-bit components; no retrace wait.
void SetPaletteEntry(int index, int red, int green, int blue);
// One DAC entry as 8-bit components (0-252) into the three variables.
void GetPaletteEntry(int index, int* red, int* green, int* blue);

// Shows the palette at brightness level/64 (levels above 64 count as 64,
// below 0 as 0); the palette itself is not changed.
void SetPaletteLevel(int level, const Palette palette);
// 65 steps of SetPaletteLevel, 64 down to 0 (FadeOut) or 0 up to 64 (FadeIn).
// Before each step a non-zero delay waits for delay x 256 changes of the
// memory-refresh toggle (port 61h bit 4, about every 15 us).
void FadeOut(const Palette palette, int delay);
void FadeIn(const Palette palette, int delay);

// The index of the entry nearest to the 8-bit colour: least sum of absolute
// component differences, ties to the highest index.
int FindColor(const Palette palette, int red, int green, int blue);

constexpr int COLOR_TABLE_SIZE = 4096;
// Fills `table` (COLOR_TABLE_SIZE bytes) so that entry i, a 12-bit colour with
// four bits each of red (highest), green and blue, holds FindColor of that
// colour with each component scaled by 16.
void BuildColorTable(const Palette palette, uint8_t* table);
