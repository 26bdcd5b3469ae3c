// Palette rows for a picture's cells: every 8 x 8 cell's colours must all
// be in one row, and the rows are packed so that as few as possible are
// used. Each row holds `capacity` colours besides colour 0, the transparent
// colour they all share, which no cell's set holds.
//
// Finding the fewest rows is a packing problem with no quick exact answer;
// the rows are filled greedily, the largest sets first, each into the row
// it adds the fewest new colours to (a set within another adds none). The
// greedy order is fixed, so a picture always packs the same way.
//
// Implemented in kelptiles/maps/palette_rows.cpp.
#pragma once
#include <cstdint>
#include <vector>

// The colours a cell shows besides the transparent one, each once, as
// SNES colour words.
struct CellColors {
    int count = 0;
    uint16_t colors[15];  // at most a 4-bit row's 15, ascending
};

struct PaletteRows {
    std::vector<std::vector<uint16_t>> rows;  // each row's colours 1 on, in order
    std::vector<int> cellRow;                 // each cell's row
};

// Packs the cells' sets (none larger than `capacity`) into at most
// `mostRows` rows. False when they need more; `*failedCell` is then the
// first cell, in the order given, of the set that found no row.
bool PackPaletteRows(const std::vector<CellColors>& cells, int capacity, int mostRows, PaletteRows* packed,
                     int* failedCell);

// Where `color` stands in `row`: its colour index there, 1 on (0 when the
// row does not hold it).
int RowColorIndex(const std::vector<uint16_t>& row, uint16_t color);
