// A background map in a ROM read apart from the editor, for the map tests:
// entries in screens of 32 x 32 (left to right, then down), each
//   vhopppcc cccccccc
// naming an 8 x 8 tile (16 x 16 ones: tiles n, n + 1, n + 16, n + 17, the
// quarter flipped with the entry) read through tile_reference.h, shown in
// its palette row (4 x row in 2BPP, 16 x row in 4BPP, none in 8BPP) with
// colour 0 as 0. An entry or a tile past the ROM's end shows 0.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "editor/formats/tile_reference.h"

struct MapReading {
    const std::vector<uint8_t>& rom;
    size_t mapAt;
    size_t tilesAt;
    int bitsPerPixel;
    bool wide = false, tall = false;
    bool tile16 = false;

    int Columns() const { return wide ? 64 : 32; }
    int Rows() const { return tall ? 64 : 32; }
    int Cell() const { return tile16 ? 16 : 8; }
    int Width() const { return Columns() * Cell(); }
    int Height() const { return Rows() * Cell(); }
    int Slot() const { return bitsPerPixel == 2 ? 2 : bitsPerPixel == 4 ? 3 : 4; }
    int TileBytes() const { return 8 * bitsPerPixel; }

    size_t EntryAt(int column, int row) const
    {
        const size_t screen = size_t(row / 32 * (Columns() / 32) + column / 32);
        return mapAt + 2 * (screen * 1024 + size_t(row % 32 * 32 + column % 32));
    }
    bool HasEntry(int column, int row) const { return EntryAt(column, row) + 2 <= rom.size(); }
    unsigned Entry(int column, int row) const
    {
        const size_t at = EntryAt(column, row);
        return HasEntry(column, row) ? unsigned(rom[at] | rom[at + 1] << 8) : 0;
    }

    // What map pixel (px, py) shows: the cell's entry, the 8 x 8 tile and
    // the pixel of it, flips undone.
    struct Shown {
        bool present;
        unsigned entry;
        int tile;
        int tx, ty;
    };
    Shown At(int px, int py) const
    {
        const int column = px / Cell(), row = py / Cell();
        const unsigned entry = Entry(column, row);
        int x = px % Cell(), y = py % Cell();
        if (entry & 0x4000)
            x = Cell() - 1 - x;
        if (entry & 0x8000)
            y = Cell() - 1 - y;
        const int tile = (int(entry & 0x3FF) + x / 8 + 16 * (y / 8)) & 0x3FF;
        return {HasEntry(column, row), entry, tile, x % 8, y % 8};
    }
    size_t TileAt(int tile) const { return tilesAt + size_t(tile) * size_t(TileBytes()); }
    bool HasTile(int tile) const { return TileAt(tile) + size_t(TileBytes()) <= rom.size(); }
    int StoredPixel(int tile, int x, int y) const
    {
        return HasTile(tile) ? ReferencePixel(Slot(), &rom.at(TileAt(tile)), 8, x, y) : 0;
    }
    int RowBase(unsigned entry) const { return bitsPerPixel == 8 ? 0 : int(entry >> 10 & 7) << bitsPerPixel; }
    // The colour a stored pixel shows in the entry's row.
    int ShownColor(unsigned entry, int stored) const { return stored ? stored + RowBase(entry) : 0; }
    int Pixel(int px, int py) const
    {
        const Shown shown = At(px, py);
        return shown.present ? ShownColor(shown.entry, StoredPixel(shown.tile, shown.tx, shown.ty)) : 0;
    }
};
