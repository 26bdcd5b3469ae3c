// The reader of each kind on an open file, behind ReadOpenPalette. Each
// gives PALETTE_READ_OK or PALETTE_READ_INVALID, and changes `palette` only
// for PALETTE_READ_OK.
#pragma once
#include <cstdio>

#include "editor/palettes/palette_kinds.h"

// editor/palettes/snes9x_snapshot.cpp
PaletteReadResult ReadSnes9xSnapshot(std::FILE* file, Palette palette);
// editor/palettes/mednafen_state.cpp
PaletteReadResult ReadMednafenState(std::FILE* file, Palette palette);
// editor/palettes/jasc_palette.cpp
PaletteReadResult ReadJascPalette(std::FILE* file, Palette palette);
// Whether the file's first line is "JASC-PAL" (what tells a JASC palette
// from a raw one that ends in "pal"); reads that line.
bool StartsAsJascPalette(std::FILE* file);
// editor/palettes/gimp_palette.cpp
PaletteReadResult ReadGimpPalette(std::FILE* file, Palette palette);
