#include "kelptiles/maps/palette_rows.h"

#include <algorithm>
#include <map>

namespace {

bool Holds(const std::vector<uint16_t>& row, uint16_t color)
{
    return std::find(row.begin(), row.end(), color) != row.end();
}

// The colours of `set` the row does not hold yet.
int NewColors(const std::vector<uint16_t>& row, const CellColors& set)
{
    int added = 0;
    for (int i = 0; i < set.count; ++i)
        added += !Holds(row, set.colors[i]);
    return added;
}

// A distinct set of colours and the first cell that has it.
struct DistinctSet {
    CellColors colors;
    int firstCell;
};

// Each distinct set once, the largest first (then the earliest cell).
std::vector<DistinctSet> DistinctSets(const std::vector<CellColors>& cells)
{
    std::map<std::vector<uint16_t>, int> seen;
    std::vector<DistinctSet> sets;
    for (size_t cell = 0; cell < cells.size(); ++cell) {
        const CellColors& set = cells[cell];
        if (set.count == 0)
            continue;
        std::vector<uint16_t> key(set.colors, set.colors + set.count);
        if (seen.emplace(std::move(key), int(sets.size())).second)
            sets.push_back({set, int(cell)});
    }
    std::stable_sort(sets.begin(), sets.end(),
                     [](const DistinctSet& a, const DistinctSet& b) { return a.colors.count > b.colors.count; });
    return sets;
}

// The first row that holds every colour of the set.
int FirstRowHolding(const PaletteRows& packed, const CellColors& set)
{
    for (size_t row = 0; row < packed.rows.size(); ++row)
        if (NewColors(packed.rows[row], set) == 0)
            return int(row);
    return 0;
}

}  // namespace

bool PackPaletteRows(const std::vector<CellColors>& cells, int capacity, int mostRows, PaletteRows* packed,
                     int* failedCell)
{
    packed->rows.clear();
    packed->cellRow.assign(cells.size(), 0);
    for (const DistinctSet& set : DistinctSets(cells)) {
        int best = -1, bestAdded = capacity + 1;
        for (size_t row = 0; row < packed->rows.size(); ++row) {
            const int added = NewColors(packed->rows[row], set.colors);
            if (int(packed->rows[row].size()) + added <= capacity && added < bestAdded) {
                best = int(row);
                bestAdded = added;
            }
        }
        if (best < 0) {
            if (int(packed->rows.size()) == mostRows) {
                *failedCell = set.firstCell;
                return false;
            }
            best = int(packed->rows.size());
            packed->rows.emplace_back();
        }
        std::vector<uint16_t>& row = packed->rows[size_t(best)];
        for (int i = 0; i < set.colors.count; ++i)
            if (!Holds(row, set.colors.colors[i]))
                row.push_back(set.colors.colors[i]);
    }
    // Cells of one set, and cells whose set lies within another's row, all
    // take the first row that holds them: alike cells share a row, so they
    // can share their tiles too.
    for (size_t cell = 0; cell < cells.size(); ++cell)
        packed->cellRow[cell] = FirstRowHolding(*packed, cells[cell]);
    return true;
}

int RowColorIndex(const std::vector<uint16_t>& row, uint16_t color)
{
    const auto found = std::find(row.begin(), row.end(), color);
    return found == row.end() ? 0 : int(found - row.begin()) + 1;
}
