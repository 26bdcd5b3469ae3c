// A picture turned into what a background is made of: the fewest 8 x 8
// tiles, a map of entries naming them, and the palette rows their colours
// are in. kelptiles convert's work, apart from files.
//
// Each 8 x 8 cell of the picture becomes one entry. The transparent colour
// is colour 0 of every row (the backdrop shows there); a cell's other
// colours must all be in one palette row (2BPP: 3, 4BPP: 15), or, in 8BPP,
// the whole picture's in the one set of 255. Cells that are equal, or equal
// once flipped across, down or both, share one tile, unless flips are not
// wanted. The map lists the entries row by row; a picture wider than 32
// entries lies as the console reads a map 64 entries wide: in screens of
// 32 x 32, left to right, then top to bottom, each whole (entries past the
// picture 0).
//
// Implemented in kelptiles/maps/picture_tiles.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "editor/maps/rom_map.h"
#include "editor/palettes/snes_color.h"

// The largest picture: a map of 64 x 64 entries.
constexpr int32_t MOST_PICTURE_SIDE = 512;

// Every pixel of a picture as a SNES colour word, rows without gaps.
struct ColorPicture {
    int32_t width = 0;  // multiples of 8, at most MOST_PICTURE_SIDE
    int32_t height = 0;
    const uint16_t* colors = nullptr;
};

struct ConvertSettings {
    int bitsPerPixel = 4;  // 2, 4 or 8
    int tileBase = 0;      // the first tile's number in the map's entries
    int rowBase = 0;       // the first palette row used (not for 8BPP)
    bool flips = true;     // tiles equal up to a flip share one
    uint16_t transparent = 0;
};

enum ConvertResult {
    CONVERT_DONE,
    CONVERT_CELL_COLORS,  // a cell has more colours than a row holds
    CONVERT_ROWS,         // the cells need more rows than there are
    CONVERT_TILES,        // more tiles than tile numbers from the base
};

struct ConvertedPicture {
    std::vector<uint8_t> tiles;  // 8 x bitsPerPixel bytes each
    int tileCount = 0;
    std::vector<uint16_t> map;   // the entries as the map holds them, in its order
    int columns = 0, rows = 0;   // entries across and down
    uint16_t palette[256] = {};  // CGRAM's words, the rows used at their places
    int rowsUsed = 0;            // palette rows from the base (8BPP: 1)
    int colorsUsed = 0;          // 8BPP: the colours besides the transparent one

    // What a refusal is about: the cell (in entries), and the count that
    // did not fit (a cell's colours, the picture's colours, the tiles).
    int cellX = 0, cellY = 0;
    int count = 0;
};

ConvertResult ConvertPicture(const ColorPicture& picture, const ConvertSettings& settings, ConvertedPicture* out);

// A colour of eight bits a component (0xRRGGBB) as a SNES colour word:
// five bits each, as Save Pal keeps them (SnesColorWord).
inline uint16_t SnesColorOf(uint32_t rgb)
{
    return SnesColorWord({.blue = static_cast<uint8_t>(rgb), .green = static_cast<uint8_t>(rgb >> 8),
                          .red = static_cast<uint8_t>(rgb >> 16), .reserved = 0});
}

// Where entry (column, row) of a map `columns` entries across lies in the
// map's words, and how many words such a map of `rows` rows takes.
uint32_t ConvertedEntryIndex(int columns, int column, int row);
size_t ConvertedMapWords(int columns, int rows);
