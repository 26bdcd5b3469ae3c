// What Load Pal does to a file of each kind it reads through
// editor/palettes/, on bytes held in memory: shared by the fuzz target and
// the test that replays its inputs.
#pragma once
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "editor/palettes/palette_kinds.h"

// How many of the kinds read the bytes as a palette.
inline int ReadPaletteBytes(const uint8_t* data, size_t size)
{
    int loaded = 0;
    for (PaletteKind kind : {PALETTE_KIND_SNES9X, PALETTE_KIND_MEDNAFEN, PALETTE_KIND_JASC, PALETTE_KIND_GIMP}) {
        // Opened for reading only: nothing writes through the cast.
        std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
        if (!file)
            return loaded;
        Palette palette;
        loaded += ReadOpenPalette(kind, file, palette) == PALETTE_READ_OK;
        std::fclose(file);
    }
    return loaded;
}
