#include "kelptiles/maps/picture_tiles.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "editor/maps/map_tiles.h"
#include "kelptiles/maps/palette_rows.h"

namespace {

using TilePixels = std::array<uint8_t, MAP_TILE_PIXELS>;

struct TileHash {
    size_t operator()(const TilePixels& tile) const
    {
        uint64_t hash = 0xCBF29CE484222325u;
        for (int i = 0; i < MAP_TILE_PIXELS; i += 8) {
            uint64_t word;
            std::memcpy(&word, tile.data() + i, sizeof word);
            hash = (hash ^ word) * 0x100000001B3u;
        }
        return size_t(hash ^ hash >> 29);
    }
};

// Each tile made so far, by its pixels, and its index among them.
using TileIndexes = std::unordered_map<TilePixels, int, TileHash>;

// The colours of the cell at (column, row) besides the transparent one.
CellColors ColorsOfCell(const ColorPicture& picture, uint16_t transparent, int column, int row, int capacity,
                        int* count)
{
    CellColors set;
    uint16_t seen[MAP_TILE_PIXELS];
    int distinct = 0;
    for (int y = 0; y < MAP_TILE_SIDE; ++y) {
        const uint16_t* line = picture.colors + size_t(row * MAP_TILE_SIDE + y) * size_t(picture.width);
        for (int x = 0; x < MAP_TILE_SIDE; ++x) {
            const uint16_t color = line[column * MAP_TILE_SIDE + x];
            if (color != transparent && std::find(seen, seen + distinct, color) == seen + distinct)
                seen[distinct++] = color;
        }
    }
    std::sort(seen, seen + distinct);
    *count = distinct;
    set.count = std::min(distinct, capacity);
    std::copy(seen, seen + set.count, set.colors);
    return set;
}

// One set of colours for the whole picture (8 bits a pixel): each colour in
// the order it first shows, reading cell by cell.
ConvertResult SingleSet(const ColorPicture& picture, uint16_t transparent, std::vector<uint16_t>* colors,
                        ConvertedPicture* out)
{
    constexpr int MOST_COLORS = 255;
    std::vector<bool> known(0x10000, false);
    const int columns = picture.width / MAP_TILE_SIDE, rows = picture.height / MAP_TILE_SIDE;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            for (int y = 0; y < MAP_TILE_SIDE; ++y)
                for (int x = 0; x < MAP_TILE_SIDE; ++x) {
                    const uint16_t color =
                        picture.colors[size_t(row * MAP_TILE_SIDE + y) * size_t(picture.width) +
                                       size_t(column * MAP_TILE_SIDE + x)];
                    if (color == transparent || known[color])
                        continue;
                    if (int(colors->size()) == MOST_COLORS) {
                        out->cellX = column;
                        out->cellY = row;
                        out->count = MOST_COLORS + 1;
                        return CONVERT_CELL_COLORS;
                    }
                    known[color] = true;
                    colors->push_back(color);
                }
    return CONVERT_DONE;
}

// The rows of 2 or 4 bits a pixel: each cell's set checked, then packed.
ConvertResult PackRows(const ColorPicture& picture, const ConvertSettings& settings, PaletteRows* packed,
                       ConvertedPicture* out)
{
    const int capacity = (1 << settings.bitsPerPixel) - 1;
    std::vector<CellColors> cells;
    cells.reserve(size_t(out->columns) * size_t(out->rows));
    for (int row = 0; row < out->rows; ++row)
        for (int column = 0; column < out->columns; ++column) {
            int count = 0;
            cells.push_back(ColorsOfCell(picture, settings.transparent, column, row, capacity, &count));
            if (count > capacity) {
                out->cellX = column;
                out->cellY = row;
                out->count = count;
                return CONVERT_CELL_COLORS;
            }
        }
    int failed = 0;
    if (!PackPaletteRows(cells, capacity, MAP_PALETTE_ROWS - settings.rowBase, packed, &failed)) {
        out->cellX = failed % out->columns;
        out->cellY = failed / out->columns;
        out->count = MAP_PALETTE_ROWS - settings.rowBase + 1;
        return CONVERT_ROWS;
    }
    return CONVERT_DONE;
}

TilePixels Flipped(const TilePixels& tile, bool across, bool down)
{
    const MapEntry flips{.present = true, .tile = 0, .palette = 0, .priority = 0, .hflip = across, .vflip = down};
    TilePixels flipped;
    for (int y = 0; y < MAP_TILE_SIDE; ++y)
        for (int x = 0; x < MAP_TILE_SIDE; ++x)
            flipped[size_t(y * MAP_TILE_SIDE + x)] = tile[size_t(FlippedPixel(flips, x, y))];
    return flipped;
}

// The cell's entry: a tile made before, flipped or not, or a new one.
MapEntry EntryOfTile(const TilePixels& tile, const ConvertSettings& settings, TileIndexes* known,
                     ConvertedPicture* out)
{
    MapEntry entry{.present = true, .tile = 0, .palette = 0, .priority = 0, .hflip = false, .vflip = false};
    const int tries = settings.flips ? 4 : 1;
    for (int flip = 0; flip < tries; ++flip) {
        const bool across = flip & 1, down = flip >> 1;
        const auto found = known->find(Flipped(tile, across, down));
        if (found != known->end()) {
            entry.tile = found->second;
            entry.hflip = across;
            entry.vflip = down;
            return entry;
        }
    }
    entry.tile = out->tileCount++;
    known->emplace(tile, entry.tile);
    const size_t at = out->tiles.size();
    out->tiles.resize(at + size_t(TileBytes(settings.bitsPerPixel)));
    EncodeMapTile(tile.data(), settings.bitsPerPixel, out->tiles.data() + at);
    return entry;
}

void FillPalette(const ConvertSettings& settings, const PaletteRows& packed, const std::vector<uint16_t>& single,
                 ConvertedPicture* out)
{
    out->palette[0] = settings.transparent;
    if (settings.bitsPerPixel == 8) {
        std::copy(single.begin(), single.end(), out->palette + 1);
        out->rowsUsed = 1;
        out->colorsUsed = int(single.size());
        return;
    }
    const int rowColors = 1 << settings.bitsPerPixel;
    out->rowsUsed = std::max<int>(1, int(packed.rows.size()));
    for (int row = 0; row < out->rowsUsed; ++row) {
        uint16_t* colors = out->palette + (settings.rowBase + row) * rowColors;
        colors[0] = settings.transparent;
        if (size_t(row) < packed.rows.size())
            std::copy(packed.rows[size_t(row)].begin(), packed.rows[size_t(row)].end(), colors + 1);
    }
}

}  // namespace

uint32_t ConvertedEntryIndex(int columns, int column, int row)
{
    if (columns <= 32)
        return uint32_t(row) * uint32_t(columns) + uint32_t(column);
    // Bands of 32 rows, each a screen of 32 x 32 on the left and one on the
    // right.
    return uint32_t(row / 32) * 2048 + uint32_t(column / 32) * 1024 + uint32_t(row % 32) * 32 + uint32_t(column % 32);
}

size_t ConvertedMapWords(int columns, int rows)
{
    if (columns <= 32)
        return size_t(columns) * size_t(rows);
    return size_t((rows + 31) / 32) * 2048;
}

ConvertResult ConvertPicture(const ColorPicture& picture, const ConvertSettings& settings, ConvertedPicture* out)
{
    *out = ConvertedPicture{};
    out->columns = picture.width / MAP_TILE_SIDE;
    out->rows = picture.height / MAP_TILE_SIDE;
    PaletteRows packed;
    std::vector<uint16_t> single;
    const ConvertResult colors = settings.bitsPerPixel == 8 ? SingleSet(picture, settings.transparent, &single, out)
                                                            : PackRows(picture, settings, &packed, out);
    if (colors != CONVERT_DONE)
        return colors;
    std::vector<int16_t> singleIndex;
    if (settings.bitsPerPixel == 8) {
        singleIndex.assign(0x10000, 0);
        for (size_t i = 0; i < single.size(); ++i)
            singleIndex[single[i]] = int16_t(i + 1);
    }
    TileIndexes known;
    out->map.assign(ConvertedMapWords(out->columns, out->rows), 0);
    for (int row = 0; row < out->rows; ++row)
        for (int column = 0; column < out->columns; ++column) {
            const int cell = row * out->columns + column;
            const int paletteRow = settings.bitsPerPixel == 8 ? 0 : packed.cellRow[size_t(cell)];
            TilePixels tile;
            for (int y = 0; y < MAP_TILE_SIDE; ++y)
                for (int x = 0; x < MAP_TILE_SIDE; ++x) {
                    const uint16_t color = picture.colors[size_t(row * MAP_TILE_SIDE + y) * size_t(picture.width) +
                                                          size_t(column * MAP_TILE_SIDE + x)];
                    int index = 0;
                    if (color != settings.transparent)
                        index = settings.bitsPerPixel == 8 ? singleIndex[color]
                                                           : RowColorIndex(packed.rows[size_t(paletteRow)], color);
                    tile[size_t(y * MAP_TILE_SIDE + x)] = static_cast<uint8_t>(index);
                }
            MapEntry entry = EntryOfTile(tile, settings, &known, out);
            entry.tile += settings.tileBase;
            entry.palette = settings.bitsPerPixel == 8 ? 0 : settings.rowBase + paletteRow;
            out->map[ConvertedEntryIndex(out->columns, column, row)] = MapEntryWord(entry);
        }
    if (settings.tileBase + out->tileCount > MAP_TILE_NUMBERS) {
        out->count = out->tileCount;
        return CONVERT_TILES;
    }
    FillPalette(settings, packed, single, out);
    return CONVERT_DONE;
}
