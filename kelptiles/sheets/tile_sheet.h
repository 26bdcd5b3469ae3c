// A sheet of tiles: a run of tiles of the ROM in one format, laid out as a
// picture `columns` tiles wide, left to right and then top to bottom, the
// last row filled with colour 0. Tile i is the one kelp shows first when
// RomOffset is `offset` + i x tileBytes; its pixels are what the format's
// pick gives there, and storing it is the format's store there.
//
// Implemented in kelptiles/sheets/tile_sheet.cpp.
#pragma once
#include <cstdint>

#include "kelptiles/tiles_options.h"

struct TileSheet {
    int slot = 1;  // in FormatTable
    int32_t offset = 0;
    int32_t tiles = 0;
    int32_t tileBytes = 0;
    int32_t tileWidth = 8;
    int32_t tileHeight = 8;
    int32_t columns = 16;

    int32_t Rows() const { return tiles / columns + (tiles % columns != 0); }
    int32_t Width() const { return columns * tileWidth; }
    int64_t Height() const { return int64_t{Rows()} * tileHeight; }
    // Whole tiles from `offset` to the end of the ROM.
    int32_t TilesInRom() const;
    // The top-left pixel of tile `index` in the picture.
    int32_t TileX(int32_t index) const { return index % columns * tileWidth; }
    int64_t TileY(int32_t index) const { return int64_t{index / columns} * tileHeight; }
};

// The sheet's format's name as kelp shows it ("" when it has none).
const char* SheetFormatName(const TileSheet& sheet);

// Makes the --format named in `options` the current format with its
// --height, and fills in the sheet's format, geometry and offset (the
// caller gives the count and the columns). 0; TILES_MISUSE after saying
// which format is not there or which height it does not take;
// TILES_FAILED after saying that the offset is past the ROM's end.
int ChooseTileSheet(const TilesOptions& options, TileSheet* sheet);

// The whole tiles from the sheet's offset to the ROM's end, when there is
// one at least and --tiles asks for no more: 0, or TILES_FAILED after
// saying which of the two is not so.
int CountTilesInRom(const TilesOptions& options, const TileSheet& sheet, int32_t* inRom);

// Decodes tile `index` with the format's pick into `tile` (16 bytes a row,
// the rest 0). False when an extension faulted (it is then gone from the
// table and the fault waits to be reported).
bool PickSheetTile(const TileSheet& sheet, int32_t index, uint8_t* tile);

// Encodes `tile` into tile `index` with the format's store. False when an
// extension faulted.
bool StoreSheetTile(const TileSheet& sheet, int32_t index, const uint8_t* tile);

// Offsets shown as kelp's status line shows them: six hexadecimal digits.
struct OffsetText {
    char text[16];
};
OffsetText ShowOffset(int64_t offset);
